// Where downloads go: beside the executable, whatever its path's length.
// GetDownloadFolder depends on the running executable's own place, so the
// cases that need a place of their own run a copy of this test program there.
#include "settings/download_folder.h"
#include "win/module_path.h"

#include "driver/handles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Set for a copy of this program: it then only writes what GetDownloadFolder
// returns into the file the variable names, and ends before any test runs.
constexpr const char* kReportVariable = "TUNEVOLT_TEST_REPORT_DOWNLOAD_FOLDER";

const bool kReportedInstead = [] {
  const char* report = std::getenv(kReportVariable);
  if (!report || !*report) return false;
  std::ofstream(report, std::ios::binary) << GetDownloadFolder();
  ExitProcess(0);
}();

std::string ReferenceExecutablePath() {
  std::vector<char> path(32768);
  const DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  return std::string(path.data(), length);
}

TEST(ModulePathTest, GrowsItsBufferUntilTheWholeNameFits) {
  const std::string reference = ReferenceExecutablePath();
  ASSERT_GT(reference.size(), 16u);

  for (size_t capacity :
       {size_t{1}, size_t{2}, size_t{7}, reference.size(), reference.size() + 1, size_t{MAX_PATH}})
    EXPECT_EQ(win::ModuleFileName(nullptr, capacity), reference) << "from " << capacity;
}

// A folder of the test's own, removed with everything in it afterwards.
class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name)
      : path_(fs::temp_directory_path() / (name + "-" + std::to_string(GetCurrentProcessId()))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const fs::path& Path() const { return path_; }

 private:
  fs::path path_;
};

// Runs a copy of this program placed in `folder` and returns what its
// GetDownloadFolder gave.
std::string DownloadFolderOfCopyIn(const fs::path& folder) {
  const fs::path copy = folder / "tunevolt.exe";
  fs::copy_file(ReferenceExecutablePath(), copy, fs::copy_options::overwrite_existing);
  const fs::path report = folder / "report.txt";

  SetEnvironmentVariableA(kReportVariable, report.string().c_str());
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION info{};
  std::string commandLine = "\"" + copy.string() + "\"";
  const BOOL started = CreateProcessA(copy.string().c_str(), commandLine.data(), nullptr, nullptr,
                                      FALSE, 0, nullptr, nullptr, &startup, &info);
  SetEnvironmentVariableA(kReportVariable, nullptr);
  if (!started) {
    ADD_FAILURE() << "cannot start " << copy << ", error " << GetLastError();
    return {};
  }
  const driver::KernelHandle process(info.hProcess);
  const driver::KernelHandle thread(info.hThread);
  if (WaitForSingleObject(process.Get(), 60000) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 1);
    ADD_FAILURE() << "the copy did not end";
    return {};
  }
  std::ifstream in(report, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FolderBesideExecutableTest, IsCreatedBesideTheProgramWhenMissing) {
  const ScratchFolder folder("tunevolt-folder-missing");

  const std::string reported = DownloadFolderOfCopyIn(folder.Path());

  EXPECT_EQ(reported, (folder.Path() / "download").string());
  EXPECT_TRUE(fs::is_directory(folder.Path() / "download"));
}

TEST(FolderBesideExecutableTest, AFileInTheWayIsLeftAndThePathStillGiven) {
  const ScratchFolder folder("tunevolt-folder-file");
  std::ofstream(folder.Path() / "download") << "not a folder";

  const std::string reported = DownloadFolderOfCopyIn(folder.Path());

  EXPECT_EQ(reported, (folder.Path() / "download").string());
  EXPECT_TRUE(fs::is_regular_file(folder.Path() / "download"));
}

}  // namespace
