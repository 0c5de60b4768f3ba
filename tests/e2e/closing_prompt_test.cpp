// Closing the main window, by each way the system offers, ends in the
// "Please tell your friends!" prompt, which may run the tell-a-friend dialog
// before the program ends.
#include "driver/app_test.h"
#include "driver/dialogs.h"

namespace {

using namespace driver;

constexpr const char* kPromptCaption = "Please tell your friends!";
// Compared character for character with the prompt's first Static control, so the doubled periods
// and trailing spaces must stay exactly as they are.
constexpr const char* kPromptText =
    "Tunevolt is completely free.. If you like it, please tell your friends about us!  We have "
    "made it easy to let your friends in on the Tunevolt craze.. All you need to do is fill in "
    "their email address -- and we take care of the rest.  ";
constexpr const char* kQuestion = "Would you like to tell them now?";
constexpr const char* kThanksCaption = "Tunevolt";

// The three ways each test closes the main window; NameOf labels them in the failure trace.
enum class Way { CloseBox, WindowMenu, AltF4 };

const char* NameOf(Way way) {
  switch (way) {
    case Way::CloseBox:
      return "close box";
    case Way::WindowMenu:
      return "window menu";
    case Way::AltF4:
      return "Alt+F4";
  }
  return "?";
}

// A point over the caption's close box, found by asking the window itself.
POINT CloseBoxPoint(HWND window) {
  // y lies in the middle of the caption, below the top frame. Scanning leftwards up to 99 pixels
  // from the right edge, WM_NCHITTEST finds the first x inside the close button, and stepping 3
  // more pixels left moves off its edge.
  const RECT rect = WindowRect(window);
  const int y = rect.top + GetSystemMetrics(SM_CYFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = rect.right - 1; x > rect.right - 100; --x)
    if (Send(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == HTCLOSE) return {x - 3, y};
  throw DriverError("no close box found in the caption");
}

// Moves the real cursor, then injects a button down and up, so the click lands on whatever window
// lies under the point, as a user's would.
void ClickAt(POINT point) {
  if (!SetCursorPos(point.x, point.y)) throw DriverError("cannot move the mouse");
  INPUT clicks[2] = {};
  clicks[0].type = clicks[1].type = INPUT_MOUSE;
  clicks[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  clicks[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  if (SendInput(2, clicks, sizeof(INPUT)) != 2) throw DriverError("cannot click");
}

class ClosingPromptTest : public TunevoltTest {
 protected:
  void Close(Way way) {
    switch (way) {
      case Way::CloseBox: {
        // A real click goes to whatever is on top at that point: the window
        // must be in front first, or the click closes nothing.
        SetForegroundWindow(main_.window);
        const POINT point = CloseBoxPoint(main_.window);
        // Both checks are needed: the main window must be in front, and the window under the point
        // must belong to it, so nothing covers the close box.
        const auto hitsMain = [&] {
          return GetForegroundWindow() == main_.window &&
                 GetAncestor(WindowFromPoint(point), GA_ROOT) == main_.window;
        };
        if (!WaitFor(hitsMain, "the window in front")) {
          HWND over = WindowFromPoint(point);
          throw DriverError("the close box is under '" + ClassNameOf(over) + "' \"" + TextOf(over) +
                            "\"");
        }
        ClickAt(point);
        break;
      }
      case Way::WindowMenu:
        // Alt+Space opens the window menu; its Close entry answers to "c".
        Post(main_.window, WM_SYSCOMMAND, SC_KEYMENU, ' ');
        // "#32768" is the system's class for menus; waiting until one is visible makes sure the
        // 'c' arrives while the menu is open.
        WaitForWindow(
            App().Id(), [](HWND w) { return IsWindowVisible(w) && ClassNameOf(w) == "#32768"; },
            "the window menu");
        Post(main_.window, WM_CHAR, 'c', 1);
        break;
      case Way::AltF4: {
        // As the keyboard queues it for the window with the focus.
        const LPARAM down = 1 | static_cast<LPARAM>(MapVirtualKeyA(VK_F4, MAPVK_VK_TO_VSC) << 16) |
                            static_cast<LPARAM>(KF_ALTDOWN) << 16;
        Post(QueryEdit(), WM_SYSKEYDOWN, VK_F4, down);
        Post(QueryEdit(), WM_SYSKEYUP, VK_F4, down | static_cast<LPARAM>(0xC0000000u));
        break;
      }
    }
  }

  HWND WaitForPrompt() { return WaitForDialog(App().Id(), kPromptCaption); }

  std::vector<LogEntry> Invitations() const { return service_.LogFor(InvitationUrlPrefix()); }

  // The ASSERT returns from this helper only; a clean end must also give exit code 0.
  void ExpectProgramEnds() {
    ASSERT_TRUE(App().WaitForExit()) << "the program still runs after the prompt";
    EXPECT_EQ(App().ExitCode(), 0u);
  }
};

TEST_F(ClosingPromptTest, EveryWayOfClosingAsksAndNoEndsTheProgram) {
  bool first = true;
  for (Way way : {Way::CloseBox, Way::WindowMenu, Way::AltF4}) {
    SCOPED_TRACE(NameOf(way));
    // Each way but the first needs a new program, because the way before it ended the running one.
    if (!first) StartProgram();
    first = false;

    Close(way);

    HWND prompt = WaitForPrompt();
    EXPECT_FALSE(IsVisible(main_.window)) << "the prompt does not stand alone";
    std::vector<std::string> texts;
    for (HWND child : ChildrenOf(prompt))
      if (ClassNameOf(child) == "Static") texts.push_back(TextOf(child));
    EXPECT_EQ(texts, (std::vector<std::string>{kPromptText, kQuestion}));
    EXPECT_EQ(TextOf(ChildById(prompt, IDOK)), "&Yes   =)");
    EXPECT_EQ(TextOf(ChildById(prompt, IDCANCEL)), "&No   =(");
    EXPECT_FALSE(GetWindowLongA(prompt, GWL_STYLE) & WS_SYSMENU) << "it has a close box";
    EXPECT_TRUE(GetWindowLongA(prompt, GWL_EXSTYLE) & WS_EX_TOPMOST) << "it is not on top";

    // Posted so the driver does not wait inside a handler that ends the program.
    PostClick(ChildById(prompt, IDCANCEL));

    ExpectProgramEnds();
  }
  // Checked once after all three ways: choosing No must never have sent an invitation.
  EXPECT_TRUE(Invitations().empty());
}

TEST_F(ClosingPromptTest, YesThenCancelSendsNothing) {
  // SC_CLOSE takes the system's close path without needing the mouse or the foreground.
  Post(main_.window, WM_SYSCOMMAND, SC_CLOSE);
  HWND prompt = WaitForPrompt();

  PostClick(ChildById(prompt, IDOK));
  HWND dialog = WaitForDialog(App().Id(), "Tell a Friend!");
  // The prompt stays up but disabled while the tell-a-friend dialog runs.
  EXPECT_TRUE(IsVisible(prompt)) << "the prompt closed before the dialog";
  EXPECT_FALSE(IsEnabled(prompt));
  PostClick(ChildById(dialog, IDC_CANCEL_EMAIL));

  ExpectProgramEnds();
  EXPECT_TRUE(Invitations().empty());
}

TEST_F(ClosingPromptTest, YesThenSendInvitesAndThanksBeforeTheProgramEnds) {
  Post(main_.window, WM_SYSCOMMAND, SC_CLOSE);
  PostClick(ChildById(WaitForPrompt(), IDOK));
  HWND dialog = WaitForDialog(App().Id(), "Tell a Friend!");
  SetText(ChildById(dialog, IDC_FRIEND_NAME), "Jo");
  SetText(ChildById(dialog, IDC_FRIEND_EMAIL1), "pat@example.org");

  PostClick(ChildById(dialog, IDC_SEND_EMAIL));

  // The thanks box comes while the program still runs, and the invitation is already logged before
  // the box is dismissed.
  const MessageBoxInfo thanks = WaitForMessageBox(App().Id());
  EXPECT_EQ(thanks.caption, kThanksCaption);
  EXPECT_TRUE(App().Running());
  ASSERT_EQ(Invitations().size(), 1u);
  DismissMessageBox(thanks.window);
  ExpectProgramEnds();
}

}  // namespace
