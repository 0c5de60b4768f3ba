#include "app/main_dialog.h"

#include <commctrl.h>
#include <shellapi.h>

#include <algorithm>

#include "app/main_dialog_layout.h"
#include "app/min_track_size.h"
#include "app/screen_width.h"
#include "app/window_messages.h"
#include "community/closing_prompt.h"
#include "community/community_page.h"
#include "community/tell_friend_dialog.h"
#include "library/downloads_page.h"
#include "net/endpoints.h"
#include "net/open_page.h"
#include "net/version_check.h"
#include "res/resource.h"
#include "search/search_page.h"
#include "win/device_context.h"

namespace {

// Where every page sits in the tab control until its first layout.
constexpr int kPageLeft = 10;
constexpr int kPageTop = 30;

void ShowPage(win::DialogWindow* page, int command) {
  if (page && page->Handle()) ShowWindow(page->Handle(), command);
}

void SendPageResize(win::DialogWindow* page, int width, int height) {
  if (page && page->Handle()) {
    SendMessageA(page->Handle(), WM_PAGE_RESIZE, static_cast<WPARAM>(width),
                 static_cast<LPARAM>(height));
  }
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
  m_pSearchPage = std::make_unique<Page1>();
  m_pDownloadsPage = std::make_unique<Page2>();
  m_pCommunityPage = std::make_unique<Page3>();

  win::DialogWindow* pages[] = {m_pSearchPage.get(), m_pDownloadsPage.get(),
                                m_pCommunityPage.get()};
  for (int index = 0; index < 3; ++index) {
    win::DialogWindow* page = pages[index];
    m_tabCtrl.SetItemParam(index, reinterpret_cast<LPARAM>(page));
    if (!page->Create(m_tabCtrl.Handle())) continue;
    // A page's control id is its template id, so it can be found in the tab
    // control by number like any other control.
    SetWindowLongPtrA(page->Handle(), GWLP_ID, page->TemplateId());
    SetWindowPos(page->Handle(), nullptr, kPageLeft, kPageTop, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowPage(page, index == 0 ? SW_SHOW : SW_HIDE);
  }
}

// Creation enforces the minimum tracking size, but the creation messages
// arrive before this object is tied to the window, so the template's size is
// checked against it here.
void CMainDialog::FitToMinimumTrackSize() {
  RECT rc{};
  GetWindowRect(Handle(), &rc);
  const int width = rc.right - rc.left;
  const int height = rc.bottom - rc.top;
  const int minWidth = MinTrackWidthForScreen(GetScreenWidth());
  if (width >= minWidth && height >= kMinTrackHeight) return;
  SetWindowPos(Handle(), nullptr, 0, 0, std::max(width, minWidth),
               std::max(height, kMinTrackHeight), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CMainDialog::LayoutChildren(int cx, int cy) {
  if (!m_tabCtrl.Handle()) return;

  RECT window{};
  GetWindowRect(Handle(), &window);
  const LayoutSize size = ResolveLayoutSize(cx, cy, window.right, window.bottom);
  const MainDialogLayout layout = ComputeMainDialogLayout(size.cx, size.cy);

  // Z order unchanged: the tab control stays below the buttons it overlaps.
  SetWindowPos(m_tabCtrl.Handle(), nullptr, layout.tabX, layout.tabY, layout.tabWidth,
               layout.tabHeight, SWP_NOZORDER);

  SendPageResize(m_pSearchPage.get(), layout.pageWidth, layout.pageHeight);
  SendPageResize(m_pDownloadsPage.get(), layout.pageWidth, layout.pageHeight);
  SendPageResize(m_pCommunityPage.get(), layout.pageWidth, layout.pageHeight);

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
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_SIZE:
      LayoutChildren(LOWORD(lParam), HIWORD(lParam));
      return win::NotHandled();
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(*reinterpret_cast<MINMAXINFO*>(lParam));
      return win::NotHandled();
    case WM_SYSCOMMAND:
      OnSysCommand(wParam);
      return win::NotHandled();  // the system still carries the command out
    case WM_ERASEBKGND:
      OnEraseBkgnd(reinterpret_cast<HDC>(wParam));
      return win::Handled(0);
    case WM_COMMAND:
      if (HIWORD(wParam) != BN_CLICKED) return win::NotHandled();
      return OnCommand(LOWORD(wParam)) ? win::Handled(0) : win::NotHandled();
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

void CMainDialog::OnGetMinMaxInfo(MINMAXINFO& info) {
  info.ptMinTrackSize.y = kMinTrackHeight;
  info.ptMinTrackSize.x = MinTrackWidthForScreen(GetScreenWidth());
}

// The tab control and its pages paint themselves; erasing under them too
// would only make them flicker.
void CMainDialog::OnEraseBkgnd(HDC dc) {
  win::SavedDcState saved(dc);
  if (m_tabCtrl.Handle()) {
    RECT tab = m_tabCtrl.RectInParent();
    ExcludeClipRect(dc, tab.left, tab.top, tab.right, tab.bottom);
  }
  RECT clip{};
  GetClipBox(dc, &clip);
  FillRect(dc, &clip, GetSysColorBrush(COLOR_BTNFACE));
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

bool CMainDialog::OnCommand(int id) {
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
