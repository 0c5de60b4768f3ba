#pragma once
// The main window: a resizable dialog with the three tab pages, the row of
// four buttons, the banner along the bottom and a status bar below it. The
// process lives as long as its modal run.
#include <windows.h>

#include <memory>

#include "controls/web_browser.h"
#include "win/dialog_window.h"
#include "win/gdi_handles.h"
#include "win/status_bar.h"
#include "win/tab_control.h"
#include "win/window_ref.h"

class Page1;
class Page2;
class Page3;

class CMainDialog : public win::DialogWindow {
 public:
  CMainDialog();
  ~CMainDialog() override;

  // The banner, for the search page to follow each search with an ad.
  CWebBrowser2& Browser() { return m_browser; }

 protected:
  BOOL OnInitDialog() override;
  // Enter and Esc never close the main window; only the system Close does.
  void OnOK() override {}
  void OnCancel() override {}
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  void CreatePages();
  void LayoutChildren(int cx, int cy);
  void FitToMinimumTrackSize();

  win::MessageResult OnNotify(const NMHDR& header);
  void SetSelectedPageVisible(bool visible);
  void OnGetMinMaxInfo(MINMAXINFO& info);
  void OnEraseBkgnd(HDC dc);
  bool OnPaint();
  void OnSysCommand(WPARAM command);
  bool OnCommand(int id);
  void OnDestroy();

  std::unique_ptr<Page1> m_pSearchPage;
  std::unique_ptr<Page2> m_pDownloadsPage;
  std::unique_ptr<Page3> m_pCommunityPage;
  win::StatusBar m_wndStatusBar;
  win::TabControl m_tabCtrl;
  CWebBrowser2 m_browser;
  win::IconOwner m_hIcon;
};
