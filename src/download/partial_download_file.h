#pragma once
// The file a transfer writes. It has a name of its own in the download
// folder until the transfer is complete, and only then takes the file's
// real name. Beside it lies what a later attempt needs to continue it (the
// URL, the server's validator, the whole length), so a transfer that a lost
// connection or the program's closing ended can go on from where it was,
// in this run or a later one. Cancel deletes both.
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "download/resume_info.h"
#include "win/kernel_handles.h"

class PartialDownloadFile {
 public:
  // The partial file for `url` in folder, with what an earlier transfer of
  // the same URL left in it, or new and empty. One that another transfer is
  // writing is stepped past. nullopt when none can be opened; the system's
  // error code is then in GetLastError.
  static std::optional<PartialDownloadFile> Open(const std::string& folder, const std::string& url);

  PartialDownloadFile(PartialDownloadFile&&) noexcept;
  PartialDownloadFile& operator=(PartialDownloadFile&&) = delete;
  PartialDownloadFile(const PartialDownloadFile&) = delete;
  PartialDownloadFile& operator=(const PartialDownloadFile&) = delete;
  // Closes the file and keeps it, unless Commit or Discard came first.
  ~PartialDownloadFile();

  // What the bytes held are, when they may be continued; nothing for a file
  // that holds none.
  const std::optional<ResumeInfo>& Info() const { return m_info; }
  std::uint64_t Size() const { return m_size; }

  // Empties the file and forgets what it held: the next bytes written are
  // the file's first. False, with the error in GetLastError, when the file
  // could not be emptied.
  bool StartOver();
  // Records what the bytes written from now on belong to. The file is
  // continued only while this is recorded; a failure to record it is no
  // failure of the transfer, which then just cannot be continued later.
  void SetInfo(const ResumeInfo& info);

  // All of it or false, with the error in GetLastError.
  bool Write(const char* data, DWORD size);

  // Gives the file the name in folder or, when that is taken, "name (1)",
  // "name (2)"..., never replacing a file that is there, and closes it.
  // Returns the full path it got; nullopt, with the error in GetLastError,
  // when no name could be given (the file is then deleted).
  std::optional<std::string> Commit(const std::string& folder, const std::string& name);

  // Deletes the file and what lies beside it.
  void Discard();

 private:
  PartialDownloadFile(win::FileHandle file, std::string path);
  std::string InfoPath() const;
  void DropInfo();

  win::FileHandle m_file;
  std::string m_path;
  std::optional<ResumeInfo> m_info;
  std::uint64_t m_size = 0;
};

// Deletes the partial files (and what lies beside them) in folder that no
// transfer has written to for longer than maxAge. Ones in use stay.
void RemoveStalePartialFiles(const std::string& folder, std::chrono::hours maxAge);
