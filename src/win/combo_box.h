#pragma once
// The combo box operations the search page and the history use.
#include <windows.h>

#include <string>

#include "win/window_ref.h"

namespace win {

class ComboBox : public WindowRef {
 public:
  using WindowRef::WindowRef;

  // The edit field of a drop-down combo box: its first child window.
  HWND EditField() const { return GetWindow(Handle(), GW_CHILD); }
  // Empties the drop-down list; the edit text is left alone.
  void ResetContent() const { Send(CB_RESETCONTENT); }
  // Adds an item to the list (at the end, in a box that does not sort);
  // returns its index, or a negative CB_ERR / CB_ERRSPACE.
  int AddString(const std::string& text) const {
    return static_cast<int>(Send(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str())));
  }
};

}  // namespace win
