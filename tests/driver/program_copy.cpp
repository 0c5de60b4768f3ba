/*
 * Gives each test its own copy of the program in a folder named after the test, beside the test
 * executable. Any earlier copy left there is deleted first. The function returns the copy's Linux
 * path, translated from Wine's drive Z:. Only works while a gtest test is running, since the
 * folder name comes from the current test. DownloadFolderOf points at the "download" folder beside
 * whichever program path it is given.
 */
#include "driver/program_copy.h"

#include "win/text_conversion.h"

#include "driver/environment.h"
#include "driver/wait.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <vector>

namespace driver {

namespace {

// GetModuleFileNameA returns the buffer size when it truncated the path. So the buffer doubles
// until the result fits, for example 260 to 520.
std::string TestExecutableFolder() {
  std::vector<char> path(MAX_PATH);
  for (;;) {
    const DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) throw DriverError("cannot tell where the test executable is");
    if (n < path.size()) break;
    path.resize(path.size() * 2);
  }
  std::string folder(path.data());
  // Cuts at the last backslash, dropping the executable's name.
  return folder.substr(0, folder.find_last_of('\\'));
}

// Wine shows the Linux root as drive Z:.
std::string LinuxPathOf(const std::string& windowsPath) {
  // Only drive Z: is accepted. For example "Z:\home\t\p.exe" becomes "/home/t/p.exe".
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
  // For example, suite "Download" with test "Fresh" gives the folder "Download.Fresh".
  return std::string(test->test_suite_name()) + "." + test->name();
}

// With no separator present, find_last_of gives npos and the whole path is returned.
std::string FolderOf(const std::string& path, char separator) {
  return path.substr(0, path.find_last_of(separator));
}

}  // namespace

namespace {

// Wide, so names in any script go too (the program writes UTF-8 names, which
// the driver's own code page may not hold).
void DeleteFolderTreeWide(const std::wstring& path) {
  WIN32_FIND_DATAW entry{};
  HANDLE listing = FindFirstFileW((path + L"\\*").c_str(), &entry);
  // A failed listing of a path that does not exist is taken as already deleted. An existing path
  // goes on to RemoveDirectoryW.
  if (listing == INVALID_HANDLE_VALUE) {
    if (GetFileAttributesW(path.c_str()) == INVALID_FILE_ATTRIBUTES) return;
  } else {
    do {
      const std::wstring name = entry.cFileName;
      // In a do-while, continue jumps to the condition, so FindNextFileW still advances past "."
      // and "..".
      if (name == L"." || name == L"..") continue;
      const std::wstring child = path + L"\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        // The subfolder is emptied and removed before the listing moves on.
        DeleteFolderTreeWide(child);
      } else {
        // Clears read-only, which would make DeleteFileW fail.
        SetFileAttributesW(child.c_str(), FILE_ATTRIBUTE_NORMAL);
        if (!DeleteFileW(child.c_str())) {
          FindClose(listing);
          throw DriverError("cannot delete " + win::AnsiFromWide(child));
        }
      }
    } while (FindNextFileW(listing, &entry));
    FindClose(listing);
  }
  if (!RemoveDirectoryW(path.c_str()))
    throw DriverError("cannot delete " + win::AnsiFromWide(path));
}

}  // namespace

void DeleteFolderTree(const std::string& windowsPath) {
  DeleteFolderTreeWide(win::WideFromAnsi(windowsPath));
}

std::string FreshProgramCopy(const std::string& linuxExePath) {
  const std::string folder =
      TestExecutableFolder() + "\\program-copies\\" + CurrentTestFolderName();
  DeleteFolderTree(folder);
  // Makes the shared parent folder; its failure is ignored because the parent already exists after
  // the first test.
  CreateDirectoryA(FolderOf(folder, '\\').c_str(), nullptr);
  if (!CreateDirectoryA(folder.c_str(), nullptr))
    throw DriverError("cannot make the folder " + folder);
  const std::string name = linuxExePath.substr(linuxExePath.find_last_of('/') + 1);
  const std::string copy = folder + "\\" + name;
  // TRUE refuses to overwrite, which holds because the folder was just made empty.
  if (!CopyFileA(WindowsPathOf(linuxExePath).c_str(), copy.c_str(), TRUE))
    throw DriverError("cannot copy the program to " + copy);
  return LinuxPathOf(copy);
}

std::string DownloadFolderOf(const std::string& linuxExePath) {
  return WindowsPathOf(FolderOf(linuxExePath, '/')) + "\\download";
}

}  // namespace driver
