#include "settings/download_folder.h"

#include <windows.h>

#include "settings/download_folder_path.h"
#include "win/directory_exists.h"
#include "win/long_path.h"
#include "win/module_path.h"

namespace {

// CreateDirectoryA takes no more than this, leaving room for an 8.3 name.
constexpr size_t kAnsiDirectoryLimit = MAX_PATH - 12;

// Any failure is left to the callers' own file operations in the folder.
void CreateFolder(const std::string& folder) {
  if (folder.size() < kAnsiDirectoryLimit) {
    CreateDirectoryA(folder.c_str(), nullptr);
    return;
  }
  CreateDirectoryW(win::LongPathForm(folder).c_str(), nullptr);
}

}  // namespace

std::string GetDownloadFolder() {
  const std::string folder = DownloadFolderBeside(win::ExecutablePath());
  // Two threads may both find it missing; the second creation fails harmlessly.
  // The ANSI check cannot see a folder at a path past MAX_PATH, so such a
  // folder is created again each time, which fails harmlessly too.
  if (!DirectoryExists(folder)) CreateFolder(folder);
  return folder;
}
