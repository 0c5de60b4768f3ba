#pragma once
// The "Search" tab: the query box with the search history, the Search
// button, a status line, the results list and "Download Selected MP3".
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win/button.h"
#include "win/combo_box.h"
#include "win/dialog_window.h"
#include "win/list_view.h"

class Page1 : public win::DialogWindow {
 public:
  Page1();

  // Enter in the query box runs the search; the dialog manager must not see
  // it first and turn it into a default-button command.
  bool PreTranslateMessage(MSG& msg) override;

 protected:
  BOOL OnInitDialog() override;
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void OnPageResize(int width, int height);
  void OnSearch();
  win::MessageResult OnNotify(const NMHDR& header);
  void OnColumnClick(const NMLISTVIEW& click);
  void OnDblClickResults();
  void OnDownloadSelected();
  void OnEraseBkgnd(HDC dc);
  void RefreshBanner(const std::string& query);

  win::ComboBox m_comboQuery;
  win::Button m_btnSearch;
  win::ListView m_listResults;
};
