// The main window as a whole: its size limits, the layout of its parts
// after a resize, the keys it ignores and how it closes.
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "main_window_layout.h"
#include "win/dpi_scale.h"

#include <commctrl.h>

#include <optional>

namespace {

using namespace driver;

class MainWindowTest : public TunevoltTest {
 protected:
  void ResizeMainWindow(int width, int height) const {
    // Handled on the program's thread before SetWindowPos returns.
    if (!SetWindowPos(main_.window, nullptr, 0, 0, width, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
      throw DriverError("cannot resize the main window");
  }
};

TEST_F(MainWindowTest, MinimumSizeIs480HighAndAsWideAsTheScreensBandAllows) {
  struct Case {
    std::optional<SIZE> screen;  // none: the test run's own 1024x768 desktop
    int minWidth;
  };
  const Case cases[] = {
      {std::nullopt, 800},
      {SIZE{1023, 768}, 740},
      {SIZE{800, 600}, 740},
      {SIZE{799, 600}, 620},
  };
  for (const Case& c : cases) {
    const int screenWidth = c.screen ? c.screen->cx : 1024;
    SCOPED_TRACE(testing::Message() << "screen " << screenWidth << " wide");
    if (c.screen) StartProgram(c.screen);

    ResizeMainWindow(100, 100);

    const RECT rect = WindowRect(main_.window);
    EXPECT_EQ(Width(rect), c.minWidth);
    EXPECT_EQ(Height(rect), 480);
  }
}

TEST_F(MainWindowTest, ResizeLaysOutTabsPageAndBanner) {
  const SIZE sizes[] = {{900, 560}, {1010, 700}};
  for (const SIZE& size : sizes) {
    SCOPED_TRACE(testing::Message() << "window " << size.cx << "x" << size.cy);
    ResizeMainWindow(size.cx, size.cy);

    // Where the layout functions say, for the client size the resize left.
    ExpectMainWindowLaidOut(main_, win::kDefaultDpi);
  }
}

TEST_F(MainWindowTest, SearchPageShowsItsFourColumnsAndInitialStatus) {
  EXPECT_TRUE(IsVisible(main_.searchPage));
  EXPECT_EQ(StatusLine(), "Search Results...");

  HWND list = SearchControl(IDC_RESULTS_LIST);
  ASSERT_EQ(ListViewColumnCount(list), 4);
  const char* titles[] = {"Title/Album/File Name", "Size", "Date", "URL"};
  for (int column = 0; column < 4; ++column)
    EXPECT_EQ(ListViewColumnTitle(list, column), titles[column]) << "column " << column;
  EXPECT_EQ(ListViewRowCount(list), 0);
}

TEST_F(MainWindowTest, EnterAndEscapeLeaveTheWindowOpen) {
  // As the dialog manager turns the keys into commands...
  PostKey(main_.tabs, VK_RETURN);
  PostKey(main_.tabs, VK_ESCAPE);
  WaitForPostedMessages(QueryEdit());
  // ...and the commands themselves.
  Send(main_.window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED));
  Send(main_.window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED));

  EXPECT_TRUE(IsVisible(main_.window));
  EXPECT_TRUE(App().Running());
}

TEST_F(MainWindowTest, SystemCloseEndsTheProgram) {
  Post(main_.window, WM_SYSCOMMAND, SC_CLOSE);
  // Every close ends in the prompt to tell friends; "No" lets the program end.
  PostClick(ChildById(WaitForDialog(App().Id(), "Please tell your friends!"), IDCANCEL));

  ASSERT_TRUE(App().WaitForExit()) << "the program still runs after SC_CLOSE";
  EXPECT_EQ(App().ExitCode(), 0u);
}

}  // namespace
