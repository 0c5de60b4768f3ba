#pragma once

#include "fault.h"
#include "script.h"

#include <httplib.h>

#include <filesystem>
#include <optional>
#include <string>

// Serves MP3 files from the file hosts that search results point at: the
// files a test scripted (any host), then the files below a folder for one
// host of their own. Every answer announces its length, unless a file fault
// asks for it to go wrong in a particular way.
class FileHost {
 public:
  // folder may be empty: then only scripted files are served. folderHost
  // is compared as NormalizeAuthority gives it. Throws when folder is
  // given but is not a folder.
  FileHost(const Script& script, std::filesystem::path folder, std::string folderHost);

  // Answers the request for authority and path (the path as on the wire,
  // still escaped) when a file is there, shaped by the fault when one is
  // given. False, with nothing written to res, when there is no such file.
  // req must outlive the answer's writing: a dropped connection is found
  // through it.
  bool Serve(const std::string& authority, const std::string& path,
             const std::optional<Fault>& fault, const httplib::Request& req,
             httplib::Response& res) const;

 private:
  std::optional<std::filesystem::path> FolderFile(const std::string& authority,
                                                  const std::string& path) const;

  const Script& m_script;
  std::filesystem::path m_folder;
  std::string m_folderHost;
};

// The file below folder that a wire path names: "%XX" decoded, and nothing
// that leads out of folder ("..", an absolute path, a NUL). nullopt when the
// path names no regular file there.
std::optional<std::filesystem::path> FileBelow(const std::filesystem::path& folder,
                                               const std::string& wirePath);
