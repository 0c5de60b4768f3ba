#pragma once
// Holds off a window's redrawing while many changes are made to it, then
// lets it draw the end result once, on every exit path.
#include <windows.h>

namespace win {

class RedrawSuspension {
 public:
  explicit RedrawSuspension(HWND window) : m_window(window) {
    SendMessageA(m_window, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawSuspension() {
    SendMessageA(m_window, WM_SETREDRAW, TRUE, 0);
    // Turning redrawing back on does not repaint what changed meanwhile.
    InvalidateRect(m_window, nullptr, TRUE);
  }
  RedrawSuspension(const RedrawSuspension&) = delete;
  RedrawSuspension& operator=(const RedrawSuspension&) = delete;

 private:
  HWND m_window;
};

}  // namespace win
