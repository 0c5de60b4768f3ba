// The main window as a whole: its size limits, the layout of its parts
// after a resize, the keys it ignores and how it closes.
#include "app/main_dialog_layout.h"
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "search/search_page_layout.h"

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

    // The arithmetic is the layout functions' (their unit tests pin it); this
    // checks that the windows end up where those functions say, for the
    // client size the resize left.
    const SIZE client = ClientSize(main_.window);
    const MainDialogLayout layout = ComputeMainDialogLayout(client.cx, client.cy);
    const SearchPageLayout pageLayout =
        ComputeSearchPageLayout(layout.pageWidth, layout.pageHeight);

    const RECT tabs = RectIn(main_.tabs, main_.window);
    EXPECT_EQ(tabs.left, layout.tabX);
    EXPECT_EQ(tabs.top, layout.tabY);
    EXPECT_EQ(Width(tabs), layout.tabWidth);
    EXPECT_EQ(Height(tabs), layout.tabHeight);

    const RECT banner = RectIn(ChildById(main_.window, IDC_BANNER), main_.window);
    EXPECT_EQ(banner.left, layout.bannerX);
    EXPECT_EQ(banner.top, layout.bannerY);
    EXPECT_EQ(Width(banner), layout.bannerWidth);
    EXPECT_EQ(Height(banner), layout.bannerHeight);

    const RECT page = RectIn(main_.searchPage, main_.tabs);
    EXPECT_EQ(page.left, pageLayout.pageX);
    EXPECT_EQ(page.top, pageLayout.pageY);
    EXPECT_EQ(Width(page), pageLayout.pageWidth);
    EXPECT_EQ(Height(page), pageLayout.pageHeight);

    const RECT group = WindowRect(SearchControl(IDC_SEARCH_GROUP));
    EXPECT_EQ(Width(group), pageLayout.groupWidth);
    EXPECT_EQ(Height(group), pageLayout.groupHeight);

    HWND list = SearchControl(IDC_RESULTS_LIST);
    const RECT listRect = WindowRect(list);
    EXPECT_EQ(Width(listRect), pageLayout.listWidth);
    EXPECT_EQ(Height(listRect), pageLayout.listHeight);

    const ResultColumnWidths columns = ComputeResultColumnWidths(Width(listRect));
    EXPECT_EQ(ListViewColumnWidth(list, 0), columns.title);
    EXPECT_EQ(ListViewColumnWidth(list, 1), columns.size);
    EXPECT_EQ(ListViewColumnWidth(list, 2), columns.date);
    EXPECT_EQ(ListViewColumnWidth(list, 3), columns.url);

    EXPECT_EQ(RectIn(SearchControl(IDC_DOWNLOAD_SELECTED), main_.searchPage).top,
              pageLayout.downloadButtonTop);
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
