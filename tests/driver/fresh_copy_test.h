#pragma once
// The base of end-to-end tests that look at the download folder: each test
// runs a fresh copy of the program (program_copy.h), so the folder beside it
// starts out missing and holds only what the test puts there.
#include "driver/app_test.h"
#include "driver/program_copy.h"

#include <string>

#ifdef TUNEVOLT_EXE_PATH
class FreshCopyTest : public driver::AppTest {
 protected:
  FreshCopyTest() : FreshCopyTest(driver::FreshProgramCopy(TUNEVOLT_EXE_PATH)) {}

  // Windows paths.
  std::string Folder() const { return driver::DownloadFolderOf(exe_); }
  std::string FolderPath(const std::string& name) const { return Folder() + "\\" + name; }

 private:
  explicit FreshCopyTest(std::string exe) : AppTest(exe), exe_(std::move(exe)) {}
  std::string exe_;
};
#endif
