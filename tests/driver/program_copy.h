#pragma once
// A copy of the program in a folder of its own. The program keeps its
// downloads in the folder "download" beside itself, so a test that starts a
// fresh copy starts with no download folder at all.
#include <string>

namespace driver {

// Copies the program (Linux path) into a folder named after the running test,
// emptied first, beside the test executable; returns the copy's Linux path.
std::string FreshProgramCopy(const std::string& linuxExePath);

// The Windows path of the download folder of the program at linuxExePath.
std::string DownloadFolderOf(const std::string& linuxExePath);

// Deletes a folder with everything in it; a missing folder is already gone.
// Throws DriverError when something in it cannot be deleted.
void DeleteFolderTree(const std::string& windowsPath);

}  // namespace driver
