/*
 * Checks that the main window is laid out as the layout functions say for its current client size
 * at the given DPI. It computes the main dialog layout from that client size, then the search page
 * layout from the page space that layout reserves. It then compares the tabs, banner, search page,
 * group box, results list, list columns and download button against those numbers. Tabs, banner
 * and page are compared as rectangles relative to their parent.
 */
#include "main_window_layout.h"

#include "app/main_dialog_layout.h"
#include "search/search_page_layout.h"

namespace driver {

void ExpectMainWindowLaidOut(const MainWindow& main, int dpi) {
  const SIZE client = ClientSize(main.window);
  const MainDialogLayout layout = ComputeMainDialogLayout(client.cx, client.cy, dpi);
  // The search page is laid out in the page width and height the main layout gives, so both
  // layouts rest on the one client size.
  const SearchPageLayout pageLayout =
      ComputeSearchPageLayout(layout.pageWidth, layout.pageHeight, dpi);

  const RECT tabs = RectIn(main.tabs, main.window);
  EXPECT_EQ(tabs.left, layout.tabX);
  EXPECT_EQ(tabs.top, layout.tabY);
  EXPECT_EQ(Width(tabs), layout.tabWidth);
  EXPECT_EQ(Height(tabs), layout.tabHeight);

  const RECT banner = RectIn(ChildById(main.window, IDC_BANNER), main.window);
  EXPECT_EQ(banner.left, layout.bannerX);
  EXPECT_EQ(banner.top, layout.bannerY);
  EXPECT_EQ(Width(banner), layout.bannerWidth);
  EXPECT_EQ(Height(banner), layout.bannerHeight);

  const RECT page = RectIn(main.searchPage, main.tabs);
  EXPECT_EQ(page.left, pageLayout.pageX);
  EXPECT_EQ(page.top, pageLayout.pageY);
  EXPECT_EQ(Width(page), pageLayout.pageWidth);
  EXPECT_EQ(Height(page), pageLayout.pageHeight);

  // Only the sizes of the group box and the list are compared, not their positions.
  const RECT group = WindowRect(ChildById(main.searchPage, IDC_SEARCH_GROUP));
  EXPECT_EQ(Width(group), pageLayout.groupWidth);
  EXPECT_EQ(Height(group), pageLayout.groupHeight);

  HWND list = ChildById(main.searchPage, IDC_RESULTS_LIST);
  const RECT listRect = WindowRect(list);
  EXPECT_EQ(Width(listRect), pageLayout.listWidth);
  EXPECT_EQ(Height(listRect), pageLayout.listHeight);

  // Column widths are computed from the list's actual width, not the layout's, so a list of the
  // wrong width does not also fail every column check.
  const ResultColumnWidths columns = ComputeResultColumnWidths(Width(listRect), dpi);
  EXPECT_EQ(ListViewColumnWidth(list, 0), columns.title);
  EXPECT_EQ(ListViewColumnWidth(list, 1), columns.size);
  EXPECT_EQ(ListViewColumnWidth(list, 2), columns.date);
  EXPECT_EQ(ListViewColumnWidth(list, 3), columns.url);

  // Only the top of the download button is checked.
  EXPECT_EQ(RectIn(ChildById(main.searchPage, IDC_DOWNLOAD_SELECTED), main.searchPage).top,
            pageLayout.downloadButtonTop);
}

}  // namespace driver
