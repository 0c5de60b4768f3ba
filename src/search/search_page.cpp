#include "search/search_page.h"

#include <commctrl.h>

#include "download/download_manager.h"
#include "lists/list_sorter.h"
#include "res/resource.h"
#include "search/answer_encoding.h"
#include "search/search_page_layout.h"
#include "search/search_status.h"
#include "settings/install_id.h"
#include "settings/search_history.h"
#include "urls/endpoints.h"
#include "win/text_conversion.h"
#include "win/window_text.h"

namespace {

constexpr DWORD kResultsListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES;

}  // namespace

Page1::Page1(DownloadManager& downloads, SearchedCallback onSearched)
    : win::DialogWindow(IDD_SEARCH_PAGE),
      m_downloads(downloads),
      m_onSearched(std::move(onSearched)) {}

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

win::MessageResult Page1::HandleMessage(UINT msg, WPARAM, LPARAM) {
  if (msg != WM_FETCH_DONE || !m_search.Running()) return win::NotHandled();
  OnSearchDone();
  return win::Handled(0);
}

bool Page1::OnButton(int id) {
  switch (id) {
    case IDC_SEARCH_BUTTON:
      OnSearch();
      return true;
    case IDC_DOWNLOAD_SELECTED:
      OnDownloadSelected();
      return true;
    default:
      return false;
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

void Page1::OnPageResize(const win::PageRoom& room) {
  const SearchPageLayout layout = ComputeSearchPageLayout(room.width, room.height, room.dpi);

  MoveItem(Handle(), layout.pageX, layout.pageY, layout.pageWidth, layout.pageHeight);
  const RECT group = win::WindowRef(Item(IDC_SEARCH_GROUP)).RectInParent();
  MoveItem(Item(IDC_SEARCH_GROUP), group.left, group.top, layout.groupWidth, layout.groupHeight);
  const RECT listRect = m_listResults.RectInParent();
  MoveItem(m_listResults.Handle(), listRect.left, listRect.top, layout.listWidth,
           layout.listHeight);

  // The list may not have taken the size asked for, so measure it.
  const RECT list = m_listResults.WindowRect();
  const ResultColumnWidths columns = ComputeResultColumnWidths(list.right - list.left, room.dpi);
  m_listResults.SetColumnWidth(1, columns.size);
  m_listResults.SetColumnWidth(2, columns.date);
  m_listResults.SetColumnWidth(0, columns.title);
  m_listResults.SetColumnWidth(3, columns.url);

  const RECT button = win::WindowRef(Item(IDC_DOWNLOAD_SELECTED)).RectInParent();
  MoveItem(Item(IDC_DOWNLOAD_SELECTED), button.left, layout.downloadButtonTop,
           button.right - button.left, button.bottom - button.top);
}

// The request runs on a worker; until it ends the page's controls stay
// disabled and another search cannot start, while the window paints, moves
// and changes tabs as usual.
void Page1::OnSearch() {
  if (m_search.Running()) return;
  m_btnSearch.Enable(false);
  m_listResults.Enable(false);

  m_searchQuery = m_comboQuery.Text();
  auto rows = std::make_shared<SearchRows>();
  m_searchRows = rows;
  m_search.Start(SearchUrl(GetInstallId(), m_searchQuery), Handle(), [rows](FetchResult& result) {
    // A failed request's partial answer makes rows as it always did; an
    // answer too large for memory makes none, and its failure is shown.
    try {
      // Texts in any script, whichever of the two encodings the service
      // speaks, in the program's code page.
      result.body = win::AnsiFromUtf8(AnswerAsUtf8(std::move(result.body)));
      rows->lines = FillResultRows(rows->rows, result.body);
    } catch (...) {
      *rows = SearchRows{};
      throw;
    }
    // The rows hold all the page needs of it.
    std::string().swap(result.body);
  });
}

// The failure box first, then the page goes on with what the request got,
// as when the request ran here.
void Page1::OnSearchDone() {
  ReportFetchFailure(m_search.Take());
  const std::shared_ptr<SearchRows> rows = std::move(m_searchRows);

  const std::string& query = m_searchQuery;
  if (m_onSearched) m_onSearched(query);
  const int lines = rows->lines;
  m_results = std::move(rows->rows);
  ShowRows(m_listResults, m_results);
  win::SetWindowTextString(Item(IDC_SEARCH_STATUS),
                           SearchStatusText(query, ResultCountForStatus(lines)));

  AddSearchToHistory(query);
  FillHistoryCombo(m_comboQuery);
  // Refilling the box cleared its edit text.
  m_comboQuery.SetText(query);

  m_btnSearch.Enable(true);
  m_listResults.Enable(true);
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
      return AnswerRowsNotify(header, m_results);
  }
}

void Page1::OnColumnClick(const NMLISTVIEW& click) {
  SortByColumnClick(m_listResults.Handle(), m_results, click.iSubItem, m_lastSortColumn,
                    m_lastSortAscending);
}

// Only a double-click on a row's label starts a download: one on empty space
// below the rows, or beside them, does nothing.
void Page1::OnDblClickResults() {
  POINT cursor{};
  GetCursorPos(&cursor);
  ScreenToClient(m_listResults.Handle(), &cursor);
  const LVHITTESTINFO hit = m_listResults.HitTest(cursor);
  if (hit.iItem < 0 || static_cast<size_t>(hit.iItem) >= m_results.Size() ||
      (hit.flags & LVHT_ONITEMLABEL) == 0)
    return;
  m_downloads.Start(Handle(), m_results.Text(static_cast<size_t>(hit.iItem), kResultUrlColumn));
}

// With no row selected there is nothing to download, so the button does nothing.
void Page1::OnDownloadSelected() {
  const int row = m_listResults.NextItem(-1, LVNI_SELECTED);
  if (row < 0 || static_cast<size_t>(row) >= m_results.Size()) return;
  m_downloads.Start(Handle(), m_results.Text(static_cast<size_t>(row), kResultUrlColumn));
}
