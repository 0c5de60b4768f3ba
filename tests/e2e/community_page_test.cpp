// The "Tell A Friend" tab: its HUGE button and the feedback box.
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "driver/network.h"

#include <wininet.h>

#include <optional>

namespace {

using namespace driver;

// Shown after every send, even one the service never receives.
constexpr const char* kThanks = "Thanks -- Your feedback will be read ASAP!";

class CommunityPageTest : public TunevoltTest {
 protected:
  void SetUp() override {
    TunevoltTest::SetUp();
    // The page is found by a control it holds, once its tab is selected.
    SelectTab(main_.tabs, 2);
    page_ = ChildDialogHolding(main_.tabs, IDC_HUGE_TELL_FRIEND);
  }

  HWND PageControl(int id) const { return ChildById(page_, id); }

  HWND page_ = nullptr;
};

TEST_F(CommunityPageTest, HugeButtonRunsTheTellAFriendDialogOverTheWindow) {
  ASSERT_TRUE(IsVisible(page_));
  EXPECT_EQ(TextOf(PageControl(IDC_HUGE_TELL_FRIEND)),
            "Push this HUGE button to tell a friend about Tunevolt!");

  // Posted, not sent: the dialog runs modally, so a sent click would not return until the dialog
  // closed.
  PostClick(PageControl(IDC_HUGE_TELL_FRIEND));

  HWND dialog = WaitForDialog(App().Id(), "Tell a Friend!");
  EXPECT_FALSE(IsEnabled(main_.window)) << "the page is usable under the dialog";
  PostClick(ChildById(dialog, IDC_CANCEL_EMAIL));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(dialog); }, "the dialog to close"));
  EXPECT_TRUE(IsEnabled(main_.window));
}

TEST_F(CommunityPageTest, SendDeliversTheBoxEscapedThanksAndKeepsTheText) {
  const struct {
    const char* name;
    std::string text;
    std::string query;  // empty: nothing reaches the service
    bool reachable;
  } cases[] = {
      {"empty box", "", "fb=", true},
      {"blanks and line breaks", "Nice one.\r\nMore  songs, please",
       "fb=Nice%20one.%0D%0AMore%20%20songs%2C%20please", true},
      {"service unreachable", "anyone there?", "", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.Reset();
    // Declared inside the loop, so the proxy setting ends with each case; the unreachable case
    // sends the program through a local port that refuses connections.
    std::optional<RefusingPort> deadProxy;
    std::optional<ScopedProxyServer> proxy;
    if (!c.reachable) {
      deadProxy.emplace();
      proxy.emplace("127.0.0.1:" + std::to_string(deadProxy->Port()));
    }
    SetText(PageControl(IDC_FEEDBACK), c.text);

    // Posted like the HUGE button's click, since the message boxes that follow are modal.
    PostClick(PageControl(IDC_SEND_FEEDBACK));

    if (!c.reachable) {
      // The connection error comes first, and the thanks box still follows it.
      const MessageBoxInfo error = WaitForMessageBox(App().Id());
      EXPECT_EQ(error.text, InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT));
      DismissMessageBox(error.window);
    }
    const MessageBoxInfo thanks = WaitForMessageBox(App().Id());
    EXPECT_EQ(thanks.text, kThanks);
    EXPECT_EQ(thanks.caption, "tunevolt");
    EXPECT_FALSE(IsEnabled(PageControl(IDC_FEEDBACK)));
    EXPECT_FALSE(IsEnabled(PageControl(IDC_SEND_FEEDBACK)));
    DismissMessageBox(thanks.window);

    // Send is enabled again only after the thanks box is dismissed, so the test waits for it.
    ASSERT_TRUE(
        WaitFor([&] { return IsEnabled(PageControl(IDC_SEND_FEEDBACK)); }, "Send to be enabled"));
    EXPECT_TRUE(IsEnabled(PageControl(IDC_FEEDBACK)));
    EXPECT_EQ(TextOf(PageControl(IDC_FEEDBACK)), c.text);
    const auto sent = service_.LogFor(FeedbackUrlPrefix());
    // The unreachable case has an empty query, because its request only ever reaches the refusing
    // port.
    if (c.query.empty()) {
      EXPECT_TRUE(sent.empty());
    } else {
      ASSERT_EQ(sent.size(), 1u);
      // For example, "Nice one.\r\nMore  songs, please" becomes %20 for each blank, %0D%0A for CR
      // LF and %2C for the comma, while an empty box still sends "fb=".
      EXPECT_EQ(sent[0].url, FeedbackUrlPrefix() + c.query);
    }
  }
}

}  // namespace
