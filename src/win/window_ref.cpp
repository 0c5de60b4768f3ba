/*
 * Out-of-line WindowRef members that read and set the window's text and read its rectangles.
 */
#include "win/window_ref.h"

#include "win/window_text.h"

namespace win {

std::string WindowRef::Text() const { return GetWindowTextString(m_hwnd); }

void WindowRef::SetText(const std::string& text) const { SetWindowTextString(m_hwnd, text); }

RECT WindowRef::WindowRect() const {
  RECT rc{};
  GetWindowRect(m_hwnd, &rc);
  return rc;
}

RECT WindowRef::RectInParent() const {
  RECT rc = WindowRect();
  // A RECT's two corners lie in memory as two POINTs, so both map from screen coordinates at once.
  MapWindowPoints(HWND_DESKTOP, GetParent(m_hwnd), reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

}  // namespace win
