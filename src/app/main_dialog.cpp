#include "app/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>
#include <array>

#include "app/ad_banner.h"
#include "app/main_dialog_layout.h"
#include "app/min_track_size.h"
#include "app/screen_width.h"
#include "community/closing_prompt.h"
#include "community/community_page.h"
#include "community/tell_friend_dialog.h"
#include "downloads_page/downloads_page.h"
#include "res/resource.h"
#include "search/search_page.h"
#include "settings/download_folder.h"
#include "update/version_check.h"
#include "urls/endpoints.h"
#include "win/device_context.h"
#include "win/dpi_scale.h"
#include "win/open_page.h"
#include "win/window_dpi.h"

namespace {

// Where every page sits in the tab control until its first layout (at 96 DPI).
constexpr int kPageLeft = 10;
constexpr int kPageTop = 30;

#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

void ShowPage(win::DialogWindow* page, int command) {
  if (page && page->Handle()) ShowWindow(page->Handle(), command);
}

template <typename Page>
void DestroyPage(std::unique_ptr<Page>& page) {
  if (!page) return;
  page->DestroyWindow();
  page.reset();
}

}  // namespace

CMainDialog::CMainDialog()
    : win::DialogWindow(IDD_MAIN_DIALOG),
      m_hIcon(static_cast<HICON>(LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDI_MAIN),
                                            IMAGE_ICON, 0, 0, LR_DEFAULTSIZE))) {}

// Out of line, where the page classes are complete.
CMainDialog::~CMainDialog() = default;

BOOL CMainDialog::OnInitDialog() {
  m_dpi = win::WindowDpi(Handle());
  FitToMinimumTrackSize();

  m_tabCtrl.AttachItem(Handle(), IDC_MAIN_TAB);
  m_browser.AttachItem(Handle(), IDC_BANNER);
  // Below the buttons it overlaps, and clipped by them, so they stay whole.
  SetWindowPos(m_tabCtrl.Handle(), HWND_BOTTOM, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

  // First, so that the check runs while the window is built and shown. A
  // check that cannot start only means no news of a newer version.
  StartVersionCheck();

  SendMessageA(Handle(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_hIcon.Get()));
  SendMessageA(Handle(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_hIcon.Get()));

  m_tabCtrl.InsertItem(0, "Search");
  m_tabCtrl.InsertItem(1, "Download Folder");
  m_tabCtrl.InsertItem(2, "Tell A Friend");

  CreatePages();

  // Before any download can start: what a week-old transfer left is gone.
  DownloadManager::RemoveStalePartialFiles(GetDownloadFolder());

  // Without a status bar the window works as well, so a failure is not reported.
  // On top, since the banner's bottom edge reaches under it.
  if (m_wndStatusBar.Create(Handle(), IDC_STATUS_BAR)) {
    SetWindowPos(m_wndStatusBar.Handle(), HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }

  LayoutChildren(0, 0);

  // A banner that cannot show the ads stays blank; nothing else depends on it.
  m_browser.Navigate(AdBannerUrl());
  return TRUE;
}

void CMainDialog::CreatePages() {
  // The banner follows each search with an ad for it.
  m_pSearchPage = std::make_unique<Page1>(
      m_downloads, [this](const std::string& query) { RefreshAdBanner(query, m_browser); });
  m_pDownloadsPage = std::make_unique<Page2>();
  m_pCommunityPage = std::make_unique<Page3>();

  const auto pages = Pages();
  for (int index = 0; index < static_cast<int>(pages.size()); ++index) {
    win::DialogWindow* page = pages[index];
    m_tabCtrl.SetItemParam(index, reinterpret_cast<LPARAM>(page));
    if (!page->Create(m_tabCtrl.Handle())) continue;
    // A page's control id is its template id, so it can be found in the tab
    // control by number like any other control.
    SetWindowLongPtrA(page->Handle(), GWLP_ID, page->TemplateId());
    SetWindowPos(page->Handle(), nullptr, win::ScaleForDpi(kPageLeft, m_dpi),
                 win::ScaleForDpi(kPageTop, m_dpi), 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowPage(page, index == 0 ? SW_SHOW : SW_HIDE);
  }
}

std::array<win::DialogWindow*, 3> CMainDialog::Pages() const {
  return {m_pSearchPage.get(), m_pDownloadsPage.get(), m_pCommunityPage.get()};
}

// Creation enforces the minimum tracking size, but the creation messages
// arrive before this object is tied to the window, so the template's size is
// checked against it here.
void CMainDialog::FitToMinimumTrackSize() {
  RECT rc{};
  GetWindowRect(Handle(), &rc);
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  const int minWidth = MinTrackWidthForScreen(GetScreenWidth(Handle()), m_dpi);
  const int minHeight = MinTrackHeight(m_dpi);
  if (width >= minWidth && height >= minHeight) return;
  SetWindowPos(Handle(), nullptr, 0, 0, std::max(width, minWidth), std::max(height, minHeight),
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDialog::LayoutChildren(int cx, int cy) {
  if (!m_tabCtrl.Handle()) return;

  RECT window{};
  GetWindowRect(Handle(), &window);
  const LayoutSize size = ResolveLayoutSize(cx, cy, window.right, window.bottom, m_dpi);
  const MainDialogLayout layout = ComputeMainDialogLayout(size.cx, size.cy, m_dpi);

  // Z order unchanged: the tab control stays below the buttons it overlaps.
  SetWindowPos(m_tabCtrl.Handle(), nullptr, layout.tabX, layout.tabY, layout.tabWidth,
               layout.tabHeight, SWP_NOZORDER);

  // The pages are gone once the window is being destroyed.
  for (win::DialogWindow* page : Pages())
    if (page) page->SendPageResize({layout.pageWidth, layout.pageHeight, m_dpi});

  m_wndStatusBar.Dock();

  if (m_browser.Handle()) {
    MoveWindow(m_browser.Handle(), layout.bannerX, layout.bannerY, layout.bannerWidth,
               layout.bannerHeight, TRUE);
  }
}

win::MessageResult CMainDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_PAINT:
      return OnPaint() ? win::Handled() : win::NotHandled();
    case WM_QUERYDRAGICON:
      return win::Handled(reinterpret_cast<LRESULT>(m_hIcon.Get()));
    case WM_SIZE:
      LayoutChildren(LOWORD(lParam), HIWORD(lParam));
      return win::NotHandled();
    case WM_DPICHANGED:
      OnDpiChanged(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return win::Handled(0);
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return win::NotHandled();
    case WM_SYSCOMMAND:
      OnSysCommand(wParam);
      return win::NotHandled();  // the system still carries the command out
    case WM_DESTROY:
      OnDestroy();
      return win::NotHandled();
    default:
      return win::NotHandled();
  }
}

win::MessageResult CMainDialog::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_MAIN_TAB) return win::NotHandled();
  if (header.code == TCN_SELCHANGING) {
    SetSelectedPageVisible(false);
    return win::Handled(0);  // the change is always allowed
  }
  if (header.code == TCN_SELCHANGE) {
    SetSelectedPageVisible(true);
    return win::Handled(0);
  }
  return win::NotHandled();
}

// Runs on both sides of a tab change with the selection of that moment:
// before it the outgoing page, after it the incoming one. The download folder
// is rescanned each time, whichever tabs are involved.
void CMainDialog::SetSelectedPageVisible(bool visible) {
  auto* page = reinterpret_cast<win::DialogWindow*>(m_tabCtrl.ItemParam(m_tabCtrl.CurSel()));
  ShowPage(page, visible ? SW_SHOW : SW_HIDE);
  if (m_pDownloadsPage) m_pDownloadsPage->RefreshFileList();
}

// The window moved to a display of another density (or that display's
// scale changed): the system suggests where the window should now be, and
// every pixel figure of the layout is taken at the new DPI. A move that keeps
// the size brings no WM_SIZE, so the layout is redone here either way.
void CMainDialog::OnDpiChanged(int dpi, const RECT& suggested) {
  m_dpi = dpi;
  SetWindowPos(Handle(), nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  RECT client{};
  GetClientRect(Handle(), &client);
  LayoutChildren(client.right, client.bottom);
}

void CMainDialog::OnGetMinMaxInfo(MINMAXINFO& info) {
  // Asked for before OnInitDialog has learnt the window's DPI.
  const int dpi = m_dpi != 0 ? m_dpi : win::WindowDpi(Handle());
  info.ptMinTrackSize.y = MinTrackHeight(dpi);
  info.ptMinTrackSize.x = MinTrackWidthForScreen(GetScreenWidth(Handle()), dpi);
}

bool CMainDialog::OnPaint() {
  if (!IsIconic(Handle())) return false;
  win::PaintScope paint(Handle());
  SendMessageA(Handle(), WM_ICONERASEBKGND, reinterpret_cast<WPARAM>(paint.Get()), 0);
  RECT client{};
  GetClientRect(Handle(), &client);
  const int x = (client.right - client.left - GetSystemMetrics(SM_CXICON) + 1) / 2;
  const int y = (client.bottom - client.top - GetSystemMetrics(SM_CYICON) + 1) / 2;
  DrawIcon(paint.Get(), x, y, m_hIcon.Get());
  return true;
}

void CMainDialog::OnSysCommand(WPARAM command) {
  if (command != SC_CLOSE) return;
  EndModal(IDCANCEL);
  RunClosingPrompt();
}

bool CMainDialog::OnButton(int id) {
  switch (id) {
    case IDC_INTERNET_OPTIONS:
      // The connection and proxy settings every request inherits live in the
      // system's Internet Options; the program has none of its own.
      ShellExecuteA(Handle(), "cplopen", "INETCPL.CPL", nullptr, nullptr, SW_SHOWNORMAL);
      return true;
    case IDC_HOME_SITE:
      OpenPageInBrowser(HomePageUrl());
      return true;
    case IDC_TELL_FRIEND:
      RunTellFriendDialog(Handle());
      return true;
    case IDC_HELP_PAGE:
      OpenPageInBrowser(HelpPageUrl());
      return true;
    default:
      return false;  // Enter and Esc go on to OnOK and OnCancel
  }
}

void CMainDialog::OnDestroy() {
  DestroyPage(m_pSearchPage);
  DestroyPage(m_pDownloadsPage);
  DestroyPage(m_pCommunityPage);
}
