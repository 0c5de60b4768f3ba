#pragma once
// A non-owning reference to a window that some dialog template created: the
// dialog owns its controls, so nothing here destroys them. Control wrappers
// build on it and add only the operations the program uses.
#include <windows.h>

#include <string>

namespace win {

class WindowRef {
 public:
  WindowRef() = default;
  explicit WindowRef(HWND hwnd) : m_hwnd(hwnd) {}

  void Attach(HWND hwnd) { m_hwnd = hwnd; }
  // Binds to the control with this id in the dialog; null when there is none.
  void AttachItem(HWND dialog, int id) { m_hwnd = GetDlgItem(dialog, id); }

  HWND Handle() const { return m_hwnd; }

  void Enable(bool enable) const { EnableWindow(m_hwnd, enable ? TRUE : FALSE); }

  std::string Text() const;
  void SetText(const std::string& text) const;

  // The window rectangle in the client coordinates of its parent.
  RECT RectInParent() const;
  RECT WindowRect() const;

  LRESULT Send(UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) const {
    return SendMessageA(m_hwnd, msg, wParam, lParam);
  }

 private:
  HWND m_hwnd = nullptr;
};

}  // namespace win
