#pragma once
// The file a transfer writes. It has a name of its own in the download
// folder until the transfer is complete, and only then takes the file's
// real name; until then it is marked for deletion, so that whatever ends
// the transfer (a failure, a cancel, the process killed) leaves nothing.
#include <windows.h>

#include <optional>
#include <string>

#include "win/kernel_handles.h"

class PartialDownloadFile {
 public:
  // A new, empty file in folder. nullopt when it cannot be made; the
  // system's error code is then in GetLastError.
  static std::optional<PartialDownloadFile> Create(const std::string& folder);

  PartialDownloadFile(PartialDownloadFile&&) noexcept;
  PartialDownloadFile& operator=(PartialDownloadFile&&) = delete;
  PartialDownloadFile(const PartialDownloadFile&) = delete;
  PartialDownloadFile& operator=(const PartialDownloadFile&) = delete;
  // Deletes the file unless Commit succeeded.
  ~PartialDownloadFile();

  // All of it or false, with the error in GetLastError.
  bool Write(const char* data, DWORD size);

  // Gives the file the name in folder or, when that is taken, "name (1)",
  // "name (2)"..., never replacing a file that is there, and closes it.
  // Returns the full path it got; nullopt, with the error in GetLastError,
  // when no name could be given (the file is then deleted).
  std::optional<std::string> Commit(const std::string& folder, const std::string& name);

 private:
  PartialDownloadFile(win::FileHandle file, std::string path);

  bool MarkForDeletion(bool deleteOnClose);
  void Discard();

  win::FileHandle m_file;
  std::string m_path;
  // The system deletes the file when its handle closes, whoever closes it.
  bool m_markedForDeletion = false;
};
