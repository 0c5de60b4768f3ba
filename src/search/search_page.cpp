#include "search/search_page.h"

#include <commctrl.h>

#include "app/main_dialog.h"
#include "app/main_window.h"
#include "app/window_messages.h"
#include "download/start_download.h"
#include "net/ad_banner.h"
#include "net/endpoints.h"
#include "net/fetch_url.h"
#include "res/resource.h"
#include "search/fill_results_list.h"
#include "search/list_sorter.h"
#include "search/search_page_layout.h"
#include "search/search_status.h"
#include "settings/install_id.h"
#include "settings/search_history.h"
#include "win/device_context.h"
#include "win/window_text.h"

namespace {

// Full-row selection and grid lines.
constexpr DWORD kResultsListExtendedStyle = 0x21;

constexpr int kSizeColumn = 1;
constexpr int kUrlColumn = 3;

// Moves keep the Z order, which is also the tab order: the template's.

// Keeps the control's top-left corner and gives it a new size.
void ResizeKeepingCorner(const win::WindowRef& control, int width, int height) {
  const RECT rc = control.RectInParent();
  SetWindowPos(control.Handle(), nullptr, rc.left, rc.top, width, height, SWP_NOZORDER);
}

// Keeps the control's left edge and size and gives it a new top.
void MoveToTop(const win::WindowRef& control, int top) {
  const RECT rc = control.RectInParent();
  SetWindowPos(control.Handle(), nullptr, rc.left, top, rc.right - rc.left, rc.bottom - rc.top,
               SWP_NOZORDER);
}

}  // namespace

Page1::Page1() : win::DialogWindow(IDD_SEARCH_PAGE) {}

BOOL Page1::OnInitDialog() {
  m_comboQuery.AttachItem(Handle(), IDC_QUERY_COMBO);
  m_btnSearch.AttachItem(Handle(), IDC_SEARCH_BUTTON);
  m_listResults.AttachItem(Handle(), IDC_RESULTS_LIST);

  // Widths come with the first layout.
  m_listResults.InsertColumn(0, "Title/Album/File Name");
  m_listResults.InsertColumn(1, "Size");
  m_listResults.InsertColumn(2, "Date");
  m_listResults.InsertColumn(3, "URL");
  m_listResults.SetExtendedStyle(0, kResultsListExtendedStyle);

  FillHistoryCombo(m_comboQuery);
  return TRUE;
}

win::MessageResult Page1::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAGE_RESIZE:
      OnPageResize(static_cast<int>(wParam), static_cast<int>(lParam));
      return win::Handled(0);
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return win::NotHandled();
      if (LOWORD(wParam) == IDC_SEARCH_BUTTON) {
        OnSearch();
        return win::Handled(0);
      }
      if (LOWORD(wParam) == IDC_DOWNLOAD_SELECTED) {
        OnDownloadSelected();
        return win::Handled(0);
      }
      return win::NotHandled();
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_ERASEBKGND:
      OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
      return win::Handled(0);
    default:
      return win::NotHandled();
  }
}

bool Page1::PreTranslateMessage(MSG& msg) {
  // Keystrokes go to the focus window, so a key for the combo box's edit
  // field means the caret is in the query box.
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd &&
      msg.hwnd == m_comboQuery.EditField()) {
    OnSearch();
    return true;
  }
  return win::DialogWindow::PreTranslateMessage(msg);
}

void Page1::OnPageResize(int width, int height) {
  const SearchPageLayout layout = ComputeSearchPageLayout(width, height);

  SetWindowPos(Handle(), nullptr, layout.pageX, layout.pageY, layout.pageWidth, layout.pageHeight,
               SWP_NOZORDER);
  ResizeKeepingCorner(win::WindowRef(Item(IDC_SEARCH_GROUP)), layout.groupWidth,
                      layout.groupHeight);
  ResizeKeepingCorner(m_listResults, layout.listWidth, layout.listHeight);

  // The list may not have taken the size asked for, so measure it.
  const RECT list = m_listResults.WindowRect();
  const ResultColumnWidths columns = ComputeResultColumnWidths(list.right - list.left);
  m_listResults.SetColumnWidth(1, columns.size);
  m_listResults.SetColumnWidth(2, columns.date);
  m_listResults.SetColumnWidth(0, columns.title);
  m_listResults.SetColumnWidth(3, columns.url);

  MoveToTop(win::WindowRef(Item(IDC_DOWNLOAD_SELECTED)), layout.downloadButtonTop);
}

// Runs on the user-interface thread and blocks it for the whole request;
// the fetch reports its own failures and the page goes on with what it got.
void Page1::OnSearch() {
  m_btnSearch.Enable(false);
  m_listResults.Enable(false);

  const std::string query = m_comboQuery.Text();
  const std::string answer = FetchUrlString(SearchUrl(GetInstallId(), query));

  m_listResults.DeleteAllItems();
  RefreshBanner(query);
  const int lines = FillResultsList(m_listResults, answer);
  win::SetWindowTextString(Item(IDC_SEARCH_STATUS),
                           SearchStatusText(query, ResultCountForStatus(lines)));

  AddSearchToHistory(query);
  FillHistoryCombo(m_comboQuery);
  // Refilling the box cleared its edit text.
  m_comboQuery.SetText(query);

  m_btnSearch.Enable(true);
  m_listResults.Enable(true);
}

// Before the main window exists there is no banner to follow the search.
void Page1::RefreshBanner(const std::string& query) {
  if (CMainDialog* main = GetMainDialog()) RefreshAdBanner(query, main->Browser());
}

win::MessageResult Page1::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_RESULTS_LIST) return win::NotHandled();
  switch (header.code) {
    case LVN_COLUMNCLICK:
      OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header));
      return win::Handled(0);
    case NM_DBLCLK:
      OnDblClickResults();
      return win::Handled(0);
    case LVN_DELETEALLITEMS:
      // Emptying the list before a search needs no word about each row,
      // which for a long list costs more than the emptying.
      return win::Handled(TRUE);
    default:
      return win::NotHandled();
  }
}

// The sort state belongs to the page, not to the rows, so it survives the
// next search: a click on the column sorted last then reverses its direction.
void Page1::OnColumnClick(const NMLISTVIEW& click) {
  static int s_lastSortColumn = -1;
  static bool s_lastSortAscending = true;
  // Sizes order by their value, so 9 comes before 10 and 100.
  const SortKeyKind kind = click.iSubItem == kSizeColumn ? SortKeyKind::Number : SortKeyKind::Text;
  SortByColumnClick(m_listResults.Handle(), click.iSubItem, kind, s_lastSortColumn,
                    s_lastSortAscending);
}

// Only a double-click on a row's label starts a download: one on empty space
// below the rows, or beside them, does nothing.
void Page1::OnDblClickResults() {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_listResults.Handle(), &cursor);
  const LVHITTESTINFO hit = m_listResults.HitTest(cursor);
  if (hit.iItem < 0 || (hit.flags & LVHT_ONITEMLABEL) == 0) return;
  StartDownload(Handle(), m_listResults.ItemText(hit.iItem, kUrlColumn));
}

// With no row selected there is nothing to download, so the button does nothing.
void Page1::OnDownloadSelected() {
  const int row = m_listResults.NextItem(-1, LVNI_SELECTED);
  if (row < 0) return;
  StartDownload(Handle(), m_listResults.ItemText(row, kUrlColumn));
}

// The list paints its own background; erasing under it too would flicker.
void Page1::OnEraseBkgnd(HDC dc) {
  win::SavedDcState saved(dc);
  const RECT list = m_listResults.RectInParent();
  ExcludeClipRect(dc, list.left, list.top, list.right, list.bottom);
  RECT clip{};
  GetClipBox(dc, &clip);
  FillRect(dc, &clip, GetSysColorBrush(COLOR_BTNFACE));
}
