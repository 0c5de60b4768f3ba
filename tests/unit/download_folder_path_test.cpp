/*
 * Checks that DownloadFolderBeside swaps the last path component for download. It keeps drives,
 * UNC shares and dots in folder names, and returns plain download when there is no folder.
 */
#include "settings/download_folder_path.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(DownloadFolderBeside, ReplacesTheFileNameWithDownload) {
  // A folder name of 300 characters, which puts the whole path well past the classic 260-character
  // Windows limit.
  const std::string deep = "C:\\" + std::string(300, 'd') + "\\tunevolt.exe";
  const struct {
    std::string executable;
    std::string folder;
  } cases[] = {
      {"D:\\Tools\\app.exe", "D:\\Tools\\download"},
      {"C:\\app.exe", "C:\\download"},
      {"\\\\server\\share\\v2.0\\app.exe", "\\\\server\\share\\v2.0\\download"},
      {deep, "C:\\" + std::string(300, 'd') + "\\download"},
      {"app.exe", "download"},
      {"", "download"},
  };
  for (const auto& c : cases) EXPECT_EQ(DownloadFolderBeside(c.executable), c.folder);
}

}  // namespace
