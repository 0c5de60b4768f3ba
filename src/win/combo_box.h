#pragma once
// The combo box operations the search page and the history use.
#include <windows.h>

#include "win/window_ref.h"

namespace win {

class ComboBox : public WindowRef {
 public:
  // The edit field of a drop-down combo box: its first child window.
  HWND EditField() const { return GetWindow(Handle(), GW_CHILD); }
  // Empties the drop-down list; the edit text is left alone.
  void ResetContent() const { Send(CB_RESETCONTENT); }
};

}  // namespace win
