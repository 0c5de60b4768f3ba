#include "win/message_pump.h"

#include "win/dialog_window.h"

namespace win {

namespace {

bool IsChildWindow(HWND hwnd) { return (GetWindowLongA(hwnd, GWL_STYLE) & WS_CHILD) != 0; }

// Offers the message to every dialog of ours from its window up to the
// top-level window. A popup's GetParent is its owner, so the walk stops at
// the first window that is not a child.
bool PreTranslateInDialogs(MSG& msg) {
  for (HWND hwnd = msg.hwnd; hwnd; hwnd = GetParent(hwnd)) {
    if (DialogWindow* dialog = DialogWindow::FromHandle(hwnd)) {
      if (dialog->PreTranslateMessage(msg)) return true;
    }
    if (!IsChildWindow(hwnd)) break;
  }
  return false;
}

}  // namespace

void RouteMessage(MSG& msg) {
  if (msg.hwnd) {
    if (PreTranslateInDialogs(msg)) return;
    HWND root = GetAncestor(msg.hwnd, GA_ROOT);
    if (root && DialogWindow::FromHandle(root) && IsDialogMessageA(root, &msg)) return;
  }
  TranslateMessage(&msg);
  DispatchMessageA(&msg);
}

}  // namespace win
