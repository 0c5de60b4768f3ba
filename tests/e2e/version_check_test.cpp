// The check for a newer version at start-up, as the user meets it: the New
// Version dialog or the fetch's error box, on a thread of their own beside
// the main window.
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "driver/network.h"
#include "driver/shell_log.h"

#include <wininet.h>

#include <optional>

namespace {

using namespace driver;

constexpr const char* kNewVersionCaption = "New Version";

std::string NewVersionText() {
  return "There is a new version of Tunevolt available...Would you like to visit " + HomeHost() +
         " now?  You can see a list of new features and optionally download the free upgrade.";
}

// The dialog's only text that is not a button.
std::string StaticTextOf(HWND dialog) {
  for (HWND child : ChildrenOf(dialog))
    if (ClassNameOf(child) == "Static") return TextOf(child);
  throw DriverError("the dialog has no text");
}

class NewVersionTest : public TunevoltTest {
 protected:
  void PrepareWorld() override {
    service_.SetVersion("101");
    ClearShellLog();
  }
};

TEST_F(NewVersionTest, YesOpensTheHomePageAndTheProgramRunsOn) {
  HWND dialog = WaitForDialog(App().Id(), kNewVersionCaption);
  EXPECT_NE(ThreadOf(dialog), ThreadOf(main_.window)) << "shown on the user-interface thread";
  EXPECT_EQ(StaticTextOf(dialog), NewVersionText());
  EXPECT_EQ(TextOf(ChildById(dialog, IDOK)), "&Yes");
  EXPECT_EQ(TextOf(ChildById(dialog, IDCANCEL)), "&No");

  PostClick(ChildById(dialog, IDOK));

  EXPECT_EQ(WaitForShellLog(1), std::vector<std::string>{"http://" + HomeHost()});
  EXPECT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, "the dialog to close"));
  EXPECT_TRUE(App().Running());
  EXPECT_TRUE(IsVisible(main_.window));
}

class UnreachableHomeSiteTest : public TunevoltTest {
 protected:
  // Before the program starts, so its first request already finds no network.
  void PrepareWorld() override {
    deadProxy_.emplace();
    proxy_.emplace("127.0.0.1:" + std::to_string(deadProxy_->Port()));
  }

  std::optional<RefusingPort> deadProxy_;
  std::optional<ScopedProxyServer> proxy_;
};

TEST_F(UnreachableHomeSiteTest, OneErrorBoxOnTheCheckThreadWhileTheWindowStaysUsable) {
  const MessageBoxInfo box = WaitForMessageBox(App().Id());
  EXPECT_EQ(box.text, InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT));
  EXPECT_EQ(box.caption, "tunevolt");
  const DWORD checkThread = ThreadOf(box.window);
  ASSERT_NE(checkThread, ThreadOf(main_.window)) << "raised on the user-interface thread";
  const KernelHandle thread(OpenThread(SYNCHRONIZE, FALSE, checkThread));
  ASSERT_TRUE(thread) << "cannot watch the check's thread";

  // The main window answers and works while the box waits.
  EXPECT_TRUE(IsEnabled(main_.window));
  SelectTab(main_.tabs, 1);
  EXPECT_FALSE(IsVisible(main_.searchPage));
  SelectTab(main_.tabs, 0);
  EXPECT_TRUE(IsVisible(main_.searchPage));

  DismissMessageBox(box.window);
  ASSERT_EQ(WaitForSingleObject(thread.Get(), static_cast<DWORD>(kDefaultTimeout.count())),
            WAIT_OBJECT_0)
      << "the check goes on after its error box";
  EXPECT_TRUE(OpenMessageBoxes(App().Id()).empty()) << "a second box";
  EXPECT_TRUE(OpenDialogs(App().Id(), kNewVersionCaption).empty());
}

}  // namespace
