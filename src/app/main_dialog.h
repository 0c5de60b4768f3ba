#pragma once
// The main window: a resizable dialog with the three tab pages, the row of
// four buttons, the banner along the bottom and a status bar below it. The
// process lives as long as its modal run.
#include <windows.h>

#include <array>
#include <memory>

#include "browser/web_browser.h"
#include "download/download_manager.h"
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

 protected:
  BOOL OnInitDialog() override;
  // Enter and Esc never close the main window; only the system Close does.
  void OnOK() override {}
  void OnCancel() override {}
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnButton(int id) override;
  win::MessageResult OnNotify(const NMHDR& header) override;
  // The tab control and its pages paint themselves.
  HWND SelfPaintingControl() const override { return m_tabCtrl.Handle(); }

 private:
  void CreatePages();
  // In tab order; null where a page does not exist (yet, or any more).
  std::array<win::DialogWindow*, 3> Pages() const;
  void LayoutChildren(int cx, int cy);
  void FitToMinimumTrackSize();

  void SetSelectedPageVisible(bool visible);
  void OnDpiChanged(int dpi, const RECT& suggested);
  void OnGetMinMaxInfo(MINMAXINFO& info);
  bool OnPaint();
  void OnSysCommand(WPARAM command);
  void OnDestroy();

  // Declared first so that it outlives the pages that start downloads.
  DownloadManager m_downloads;
  std::unique_ptr<Page1> m_pSearchPage;
  std::unique_ptr<Page2> m_pDownloadsPage;
  std::unique_ptr<Page3> m_pCommunityPage;
  win::StatusBar m_wndStatusBar;
  win::TabControl m_tabCtrl;
  CWebBrowser2 m_browser;
  win::IconOwner m_hIcon;
  // What every pixel figure of the layout is scaled for; the window's DPI
  // from OnInitDialog on, then the one each WM_DPICHANGED brings.
  int m_dpi = 0;
};
