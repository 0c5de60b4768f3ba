#include "win/dialog_window.h"

#include "win/device_context.h"
#include "win/label_fit.h"
#include "win/message_pump.h"

namespace win {

namespace {

// The system's dialog class, #32770.
constexpr WORD kDialogClassAtom = 32770;

// Messages whose dialog-procedure return value is the result itself instead
// of a handled flag with the result in DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT msg) {
  switch (msg) {
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_INITDIALOG:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
      return true;
    default:
      return false;
  }
}

}  // namespace

DialogWindow::DialogWindow(int templateId) : m_templateId(templateId) {}

DialogWindow::~DialogWindow() {
  if (m_hwnd) {
    // Detach first: the derived parts are gone, so the destruction messages
    // must not reach a handler.
    HWND hwnd = m_hwnd;
    Detach();
    ::DestroyWindow(hwnd);
  }
}

bool DialogWindow::Create(HWND parent) {
  HWND hwnd = CreateDialogParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(m_templateId), parent,
                                 &DialogWindow::DialogProc, reinterpret_cast<LPARAM>(this));
  return hwnd != nullptr;
}

INT_PTR DialogWindow::DoModal(HWND owner) {
  m_modalEnded = false;
  m_modalResult = -1;
  m_modalOwner = owner;
  if (owner) EnableWindow(owner, FALSE);

  if (!Create(owner)) {
    if (owner) EnableWindow(owner, TRUE);
    m_modalOwner = nullptr;
    return -1;
  }
  // As with the system's modal dialogs, a template without WS_VISIBLE is
  // still shown.
  if (m_hwnd && !IsWindowVisible(m_hwnd)) ShowWindow(m_hwnd, SW_SHOWNORMAL);

  while (!m_modalEnded && m_hwnd) {
    MSG msg;
    BOOL got = GetMessageA(&msg, nullptr, 0, 0);
    if (got == 0) {
      // Leave WM_QUIT for whatever loop runs outside this one.
      PostQuitMessage(static_cast<int>(msg.wParam));
      break;
    }
    if (got == -1) break;
    RouteMessage(msg);
  }

  // Re-enable the owner before the window goes, so activation returns to it.
  if (owner) EnableWindow(owner, TRUE);
  m_modalOwner = nullptr;
  DestroyWindow();
  return m_modalResult;
}

void DialogWindow::EndModal(INT_PTR result) {
  m_modalResult = result;
  m_modalEnded = true;
  if (m_modalOwner) EnableWindow(m_modalOwner, TRUE);
  if (m_hwnd) {
    SetWindowPos(m_hwnd, nullptr, 0, 0, 0, 0,
                 SWP_HIDEWINDOW | SWP_NOACTIVATE | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER);
    // Wakes the loop even when no other message is on its way.
    PostMessageA(m_hwnd, WM_NULL, 0, 0);
  }
}

void DialogWindow::DestroyWindow() {
  if (m_hwnd) ::DestroyWindow(m_hwnd);
}

// The object sits in the dialog's user slot rather than in a window
// property: a list control notifies its page for every row it changes, and a
// property lookup costs a round trip to the window server under Wine. Only
// dialogs run by our own procedure are asked, since other windows use those
// extra bytes for their own ends.
DialogWindow* DialogWindow::FromHandle(HWND hwnd) {
  if (!hwnd || GetClassWord(hwnd, GCW_ATOM) != kDialogClassAtom) return nullptr;
  if (GetWindowLongPtrA(hwnd, DWLP_DLGPROC) != reinterpret_cast<LONG_PTR>(&DialogProc))
    return nullptr;
  return reinterpret_cast<DialogWindow*>(GetWindowLongPtrA(hwnd, DWLP_USER));
}

bool DialogWindow::PreTranslateMessage(MSG&) { return false; }

void DialogWindow::SendPageResize(const PageRoom& room) const {
  if (m_hwnd) SendMessageA(m_hwnd, WM_PAGE_RESIZE, 0, reinterpret_cast<LPARAM>(&room));
}

void DialogWindow::MoveItem(HWND control, int x, int y, int width, int height) {
  SetWindowPos(control, nullptr, x, y, width, height, SWP_NOZORDER);
}

void DialogWindow::EraseBackgroundAround(HDC dc, HWND control) const {
  SavedDcState saved(dc);
  RECT rc{};
  GetWindowRect(control, &rc);
  MapWindowPoints(nullptr, m_hwnd, reinterpret_cast<POINT*>(&rc), 2);
  ExcludeClipRect(dc, rc.left, rc.top, rc.right, rc.bottom);
  RECT clip{};
  GetClipBox(dc, &clip);
  FillRect(dc, &clip, GetSysColorBrush(COLOR_BTNFACE));
}

BOOL DialogWindow::OnInitDialog() { return TRUE; }

void DialogWindow::OnOK() { EndModal(IDOK); }

void DialogWindow::OnCancel() { EndModal(IDCANCEL); }

MessageResult DialogWindow::HandleMessage(UINT, WPARAM, LPARAM) { return NotHandled(); }

MessageResult DialogWindow::DispatchToHandlers(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_COMMAND: {
      if (HIWORD(wParam) != BN_CLICKED) return NotHandled();
      const int id = LOWORD(wParam);
      if (OnButton(id)) return Handled(0);
      if (id == IDOK) {
        OnOK();
        return Handled();
      }
      if (id == IDCANCEL) {
        OnCancel();
        return Handled();
      }
      return NotHandled();
    }
    case WM_NOTIFY:
      return OnNotify(*reinterpret_cast<const NMHDR*>(lParam));
    case WM_PAGE_RESIZE:
      OnPageResize(*reinterpret_cast<const PageRoom*>(lParam));
      return Handled(0);
    case WM_ERASEBKGND: {
      HWND control = SelfPaintingControl();
      if (!control) return NotHandled();
      EraseBackgroundAround(reinterpret_cast<HDC>(wParam), control);
      return Handled(0);
    }
    default:
      return NotHandled();
  }
}

void DialogWindow::Detach() {
  if (!m_hwnd) return;
  SetWindowLongPtrA(m_hwnd, DWLP_USER, 0);
  m_hwnd = nullptr;
}

INT_PTR CALLBACK DialogWindow::DialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  if (msg == WM_INITDIALOG) {
    auto* self = reinterpret_cast<DialogWindow*>(lParam);
    self->m_hwnd = hwnd;
    SetWindowLongPtrA(hwnd, DWLP_USER, reinterpret_cast<LONG_PTR>(self));
    FitOneLineLabelsToText(hwnd);
    return self->OnInitDialog();
  }
  // Messages of window creation arrive before WM_INITDIALOG ties the object
  // to the window; the system's defaults handle those.
  DialogWindow* self = FromHandle(hwnd);
  if (!self) return FALSE;
  return self->Dispatch(msg, wParam, lParam);
}

INT_PTR DialogWindow::Dispatch(UINT msg, WPARAM wParam, LPARAM lParam) {
  HWND hwnd = m_hwnd;
  MessageResult result = HandleMessage(msg, wParam, lParam);
  if (!result.handled) result = DispatchToHandlers(msg, wParam, lParam);

  if (msg == WM_NCDESTROY) {
    Detach();
    OnFinalMessage();  // may delete this
    return FALSE;
  }

  if (!result.handled) return FALSE;
  if (ReturnsResultDirectly(msg)) return static_cast<INT_PTR>(result.value);
  SetWindowLongPtrA(hwnd, DWLP_MSGRESULT, result.value);
  return TRUE;
}

}  // namespace win
