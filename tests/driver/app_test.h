#pragma once
// The base of every end-to-end test: a known world, the program started in
// it, its main window and search page found; on the way out, no message box
// may be left open.
#include "driver/app_process.h"
#include "driver/controls.h"
#include "driver/desktop.h"
#include "driver/environment.h"
#include "driver/message_boxes.h"
#include "driver/registry.h"
#include "driver/service_control.h"
#include "driver/service_urls.h"
#include "driver/wait.h"
// Control ids: the program's own, so tests find what the program made.
#include "res/resource.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace driver {

struct MainWindow {
  HWND window = nullptr;
  HWND tabs = nullptr;
  HWND searchPage = nullptr;  // a child of the tab control, not of the main window
};

// Waits until the main window of the program running as `processId` (a
// dialog holding the tab control) is up with its search page in place.
MainWindow WaitForMainWindow(DWORD processId, Duration timeout = kDefaultTimeout);

class AppTest : public testing::Test {
 protected:
  explicit AppTest(std::string linuxExePath) : linuxExePath_(std::move(linuxExePath)) {}

  // Resets the service and the program's registry keys, runs PrepareWorld,
  // starts the program and finds its windows.
  void SetUp() override;
  void TearDown() override;

  // Runs after the reset and before the program starts: the place to script
  // the service or the registry for what the program does at start-up.
  virtual void PrepareWorld() {}

  // Ends the running instance, if any, and starts the program afresh: on the
  // test run's desktop (1024x768), or on a virtual desktop of `screen` size,
  // where this thread follows it. Finds its windows again.
  void StartProgram(std::optional<SIZE> screen = std::nullopt);

  AppProcess& App() { return *app_; }
  HWND SearchControl(int id) const { return ChildById(main_.searchPage, id); }
  // The edit field inside the query combo box: where typing and Enter go.
  HWND QueryEdit() const;

  void TypeQuery(const std::string& query) const;
  // Types the query and presses Search; returns when the search has ended.
  void Search(const std::string& query) const;
  // Types the query and presses Search without waiting: for searches that
  // end in a message box.
  void StartSearch(const std::string& query) const;
  std::string StatusLine() const;
  // The search requests the service has seen since the reset.
  std::vector<LogEntry> SearchRequests() const;

  ServiceControl service_;
  MainWindow main_;

 private:
  // Fails the test for every message box still open, then ends the program.
  void EndProgram();

  std::string linuxExePath_;
  std::optional<AppProcess> app_;
  std::optional<ScopedThreadDesktop> desktop_;
};

}  // namespace driver

// The end-to-end build passes the program's path; the tests derive from this.
#ifdef TUNEVOLT_EXE_PATH
class TunevoltTest : public driver::AppTest {
 protected:
  TunevoltTest() : AppTest(TUNEVOLT_EXE_PATH) {}
};
#endif
