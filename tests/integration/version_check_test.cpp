// The new-version check against the stand-in home site, run in-process as
// the main window runs it: on a thread of its own, which shows the fetch's
// error box or the New Version dialog on itself.
#include "update/version_check.h"

#include "driver/controls.h"
#include "driver/dialogs.h"
#include "driver/environment.h"
#include "driver/message_boxes.h"
#include "driver/network.h"
#include "driver/service_control.h"
#include "driver/service_urls.h"
#include "driver/shell_log.h"

#include <gtest/gtest.h>
#include <wininet.h>

#include <chrono>
#include <future>
#include <optional>
#include <thread>

namespace {

using namespace driver;

constexpr const char* kNewVersionCaption = "New Version";

struct Seen {
  std::vector<std::string> boxes;    // texts of the message boxes, in order
  std::vector<std::string> dialogs;  // texts of the New Version dialogs
};

// Runs the check's thread procedure to its end, answering "&No" to every New
// Version dialog and OK to every box it shows meanwhile.
Seen RunVersionCheck() {
  Seen seen;
  std::packaged_task<unsigned()> task([] { return VersionCheckThreadProc(nullptr); });
  std::future<unsigned> finished = task.get_future();
  std::thread worker(std::move(task));
  const auto deadline = std::chrono::steady_clock::now() + kDefaultTimeout;
  while (finished.wait_for(kPollInterval) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() >= deadline) {
      worker.detach();
      throw DriverError("the version check did not end");
    }
    // The dialog first, so that it is never taken for a box.
    for (HWND dialog : OpenDialogs(GetCurrentProcessId(), kNewVersionCaption)) {
      for (HWND child : ChildrenOf(dialog))
        if (ClassNameOf(child) == "Static") seen.dialogs.push_back(TextOf(child));
      PostClick(ChildById(dialog, IDCANCEL));
      if (!WaitFor([&] { return !IsWindow(dialog); }, "the dialog to close"))
        throw DriverError("the New Version dialog did not close");
    }
    for (const MessageBoxInfo& box : OpenMessageBoxes(GetCurrentProcessId())) {
      DismissMessageBox(box.window);
      seen.boxes.push_back(box.text);
    }
  }
  worker.join();
  EXPECT_EQ(finished.get(), 0u);
  return seen;
}

class FetchVersionCheckTest : public testing::Test {
 protected:
  void SetUp() override {
    service_.Reset();
    ClearShellLog();
  }

  ServiceControl service_;
};

TEST_F(FetchVersionCheckTest, OnlyANumberAbove100BringsTheDialog) {
  const std::string dialogText =
      "There is a new version of Tunevolt available...Would you like to visit " + HomeHost() +
      " now?  You can see a list of new features and optionally download the free upgrade.";
  const struct {
    const char* version;
    bool dialog;
  } cases[] = {
      {"101", true},
      {" 150 and words", true},
      {"\t\r\n+2000", true},
      {"100", false},
      {"0", false},
      {"-101", false},
      {"letters only", false},
      {"", false},
      {"99999999999999999999", true},  // as far as an int reaches
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "version file \"" << c.version << "\"");
    service_.SetVersion(c.version);

    const Seen seen = RunVersionCheck();

    EXPECT_TRUE(seen.boxes.empty()) << seen.boxes.front();
    EXPECT_EQ(seen.dialogs,
              c.dialog ? std::vector<std::string>{dialogText} : std::vector<std::string>{});
  }
  EXPECT_TRUE(ShellLog().empty()) << "\"&No\" opened " << ShellLog().front();
  EXPECT_EQ(service_.LogFor(VersionUrl()).size(), std::size(cases));
}

TEST_F(FetchVersionCheckTest, UnreachableHomeSiteShowsOneBoxAndNoDialog) {
  const RefusingPort deadProxy;
  const ScopedProxyServer proxy("127.0.0.1:" + std::to_string(deadProxy.Port()));

  const Seen seen = RunVersionCheck();

  EXPECT_EQ(seen.boxes, std::vector<std::string>{InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT)});
  EXPECT_TRUE(seen.dialogs.empty());
}

}  // namespace
