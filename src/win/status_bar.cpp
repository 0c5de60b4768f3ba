#include "win/status_bar.h"

#include <commctrl.h>

namespace win {

bool StatusBar::Create(HWND parent, int id) {
  HWND bar = CreateWindowExA(0, STATUSCLASSNAMEA, "", WS_CHILD | WS_VISIBLE | SBARS_SIZEGRIP, 0, 0,
                             0, 0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                             GetModuleHandleA(nullptr), nullptr);
  Attach(bar);
  if (bar) Dock();
  return bar != nullptr;
}

void StatusBar::Dock() const {
  // A bar with the default CCS_BOTTOM style sizes and places itself from its
  // parent's client area on any WM_SIZE it receives.
  if (!Handle()) return;
  Send(WM_SIZE, 0, 0);
  // Whether it draws a size grip depends on the parent's state (none when
  // maximised), so draw it anew rather than keep moved pixels.
  InvalidateRect(Handle(), nullptr, TRUE);
}

}  // namespace win
