/*
 * Derives the download folder path from the executable's path by plain string slicing.
 */
#include "settings/download_folder_path.h"

std::string DownloadFolderBeside(std::string_view executablePath) {
  const size_t backslash = executablePath.rfind('\\');
  // With no backslash the result is just "download", a relative path.
  const size_t directoryLength = backslash == std::string_view::npos ? 0 : backslash + 1;
  return std::string(executablePath.substr(0, directoryLength)) + "download";
}
