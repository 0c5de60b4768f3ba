// The per-user installer, run silently as a deployment tool would: what it
// puts where, that the installed program works, and that uninstalling keeps
// the user's downloads.
#include "driver/app_test.h"

#include <shlobj.h>

#include <fstream>
#include <string>

namespace {

using namespace driver;

constexpr const char* kUninstallKey =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tunevolt";

std::string KnownFolder(int csidl) {
  char path[MAX_PATH] = {};
  if (FAILED(SHGetFolderPathA(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, path)))
    throw DriverError("no known folder " + std::to_string(csidl));
  return path;
}

std::string InstallFolder() { return KnownFolder(CSIDL_LOCAL_APPDATA) + "\\Programs\\Tunevolt"; }
std::string Shortcut() { return KnownFolder(CSIDL_PROGRAMS) + "\\Tunevolt.lnk"; }

bool Exists(const std::string& windowsPath) {
  return GetFileAttributesA(windowsPath.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The Linux path of a file on the prefix's drive C:, for the test base,
// which starts programs by their Linux path.
std::string LinuxPathOfDriveC(const std::string& windowsPath) {
  std::string path = RequiredEnvironment("WINEPREFIX") + "/drive_c" + windowsPath.substr(2);
  for (char& c : path)
    if (c == '\\') c = '/';
  return path;
}

// Runs a command line and waits for the process it started to end.
DWORD RunAndWait(const std::string& commandLine) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string command = commandLine;
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &info))
    throw DriverError("cannot run " + commandLine);
  KernelHandle process(info.hProcess);
  KernelHandle thread(info.hThread);
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0)
    throw DriverError("still running after a minute: " + commandLine);
  DWORD code = 1;
  GetExitCodeProcess(process.Get(), &code);
  return code;
}

class InstallerTest : public AppTest {
 protected:
  InstallerTest() : AppTest(LinuxPathOfDriveC(InstallFolder() + "\\tunevolt.exe")) {}

  // Installs before the base starts the program, from where it was installed.
  void PrepareWorld() override {
    Uninstall();
    ASSERT_EQ(RunAndWait("\"" + WindowsPathOf(TUNEVOLT_INSTALLER_PATH) + "\" /S"), 0u);
  }

  void TearDown() override {
    AppTest::TearDown();
    Uninstall();
  }

  // Whatever an earlier run left, gone; the uninstaller runs from a copy of
  // itself and returns at once, so its work is waited for.
  static void Uninstall() {
    const std::string uninstaller = InstallFolder() + "\\uninstall.exe";
    if (Exists(uninstaller)) RunAndWait("\"" + uninstaller + "\" /S");
    // Its uninstall entry is the last thing it removes.
    ASSERT_TRUE(WaitFor(
        [&] {
          return !Exists(uninstaller) && !RegistryKey::Open(HKEY_CURRENT_USER, kUninstallKey);
        },
        "the uninstaller to finish", std::chrono::seconds(60)));
  }
};

TEST_F(InstallerTest, InstallsForTheUserRunsAndUninstallsKeepingTheDownloads) {
  const std::string folder = InstallFolder();
  EXPECT_TRUE(Exists(folder + "\\tunevolt.exe"));
  EXPECT_TRUE(Exists(folder + "\\uninstall.exe"));
  EXPECT_TRUE(Exists(Shortcut()));
  {
    const auto entry = RegistryKey::Open(HKEY_CURRENT_USER, kUninstallKey);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->String("DisplayName"), std::optional<std::string>("Tunevolt"));
    EXPECT_EQ(entry->String("DisplayVersion"), std::optional<std::string>(TUNEVOLT_VERSION_TEXT));
    EXPECT_EQ(entry->String("UninstallString"),
              std::optional<std::string>("\"" + folder + "\\uninstall.exe\""));
  }

  // The installed copy is the program: it searches.
  service_.SetSearchBody(
      "1\n1|http://files.tunevolt.example/i/one.mp3|1000|2004-05-01|128|One|Album|0|\n");
  Search("installed");
  EXPECT_EQ(StatusLine(), "Search for 'installed' Yielded 1 results...");
  App().Kill();

  // Something downloaded, which the uninstaller must leave alone.
  CreateDirectoryA((folder + "\\download").c_str(), nullptr);
  std::ofstream(folder + "\\download\\kept.mp3") << "mine";

  Uninstall();
  EXPECT_FALSE(Exists(folder + "\\tunevolt.exe"));
  EXPECT_FALSE(Exists(folder + "\\README.txt"));
  EXPECT_FALSE(Exists(Shortcut()));
  EXPECT_FALSE(RegistryKey::Open(HKEY_CURRENT_USER, kUninstallKey));
  EXPECT_TRUE(Exists(folder + "\\download\\kept.mp3"));
  DeleteFileA((folder + "\\download\\kept.mp3").c_str());
  RemoveDirectoryA((folder + "\\download").c_str());
  RemoveDirectoryA(folder.c_str());
}

}  // namespace
