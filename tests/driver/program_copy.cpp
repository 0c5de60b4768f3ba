#include "driver/program_copy.h"

#include "driver/environment.h"
#include "driver/wait.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace driver {

namespace {

std::string TestExecutableFolder() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw DriverError("cannot tell where the test executable is");
    if (n < path.size()) break;
    path.resize(path.size() * 2);
  }
  std::string folder(path.data());
  return folder.substr(0, folder.find_last_of('\\'));
}

// Wine shows the Linux root as drive Z:.
std::string LinuxPathOf(const std::string& windowsPath) {
  if (windowsPath.size() < 2 || (windowsPath[0] != 'Z' && windowsPath[0] != 'z') ||
      windowsPath[1] != ':')
    throw DriverError("not a path on drive Z: " + windowsPath);
  std::string path = windowsPath.substr(2);
  std::replace(path.begin(), path.end(), '\\', '/');
  return path;
}

std::string CurrentTestFolderName() {
  const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
  if (!test) throw DriverError("no test is running");
  return std::string(test->test_suite_name()) + "." + test->name();
}

std::string FolderOf(const std::string& path, char separator) {
  return path.substr(0, path.find_last_of(separator));
}

}  // namespace

void DeleteFolderTree(const std::string& windowsPath) {
  WIN32_FIND_DATAA entry{};
  HANDLE listing = FindFirstFileA((windowsPath + "\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) {
    if (GetFileAttributesA(windowsPath.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  } else {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = windowsPath + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        DeleteFolderTree(path);
      } else {
        SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileA(path.c_str())) {
          FindClose(listing);
          throw DriverError("cannot delete " + path);
        }
      }
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  if (!RemoveDirectoryA(windowsPath.c_str())) throw DriverError("cannot delete " + windowsPath);
}

std::string FreshProgramCopy(const std::string& linuxExePath) {
  const std::string folder =
      TestExecutableFolder() + "\\program-copies\\" + CurrentTestFolderName();
  DeleteFolderTree(folder);
  CreateDirectoryA(FolderOf(folder, '\\').c_str(), nullptr);
  if (!CreateDirectoryA(folder.c_str(), nullptr))
    throw DriverError("cannot make the folder " + folder);
  const std::string name = linuxExePath.substr(linuxExePath.find_last_of('/') + 1);
  const std::string copy = folder + "\\" + name;
  if (!CopyFileA(WindowsPathOf(linuxExePath).c_str(), copy.c_str(), TRUE))
    throw DriverError("cannot copy the program to " + copy);
  return LinuxPathOf(copy);
}

std::string DownloadFolderOf(const std::string& linuxExePath) {
  return WindowsPathOf(FolderOf(linuxExePath, '/')) + "\\download";
}

}  // namespace driver
