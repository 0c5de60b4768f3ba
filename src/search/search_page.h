#pragma once
// The "Search" tab: the query box with the search history, the Search
// button, a status line, the results list and "Download Selected MP3".
#include <windows.h>
#include <commctrl.h>

#include <functional>
#include <memory>
#include <string>

#include "net/background_fetch.h"
#include "search/fill_results_list.h"
#include "win/button.h"
#include "win/combo_box.h"
#include "win/dialog_window.h"
#include "win/list_view.h"

class DownloadManager;

class Page1 : public win::DialogWindow {
 public:
  // Called after each search with the query, once the list is filled.
  using SearchedCallback = std::function<void(const std::string& query)>;

  Page1(DownloadManager& downloads, SearchedCallback onSearched);

  // Enter in the query box runs the search; the dialog manager must not see
  // it first and turn it into a default-button command.
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  BOOL OnInitDialog() override;
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnButton(int id) override;
  win::MessageResult OnNotify(const NMHDR& header) override;
  void OnPageResize(const win::PageRoom& room) override;
  // The list paints its own background.
  HWND SelfPaintingControl() const override { return m_listResults.Handle(); }

 private:
  void OnSearch();
  void OnSearchDone();
  void OnColumnClick(const NMLISTVIEW& click);
  void OnDblClickResults();
  void OnDownloadSelected();

  DownloadManager& m_downloads;
  SearchedCallback m_onSearched;
  win::ComboBox m_comboQuery;
  win::Button m_btnSearch;
  win::ListView m_listResults;
  // The search's request, off this thread so the window stays alive, and
  // the query it asked for.
  BackgroundFetch m_search;
  std::string m_searchQuery;
  // The answer's rows, read on the worker too: a large answer takes a
  // while to read, and the window must not wait for it.
  struct SearchRows {
    ResultTable rows = MakeResultTable();
    int lines = 0;
  };
  std::shared_ptr<SearchRows> m_searchRows;
  // What the list shows, in its order; the list itself holds no rows.
  ResultTable m_results = MakeResultTable();
  // The sort state belongs to the page, not to the rows, so it survives the
  // next search: a click on the column sorted last then reverses it.
  int m_lastSortColumn = -1;
  bool m_lastSortAscending = true;
};
