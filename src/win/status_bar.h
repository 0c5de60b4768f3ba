#pragma once
// A status bar docked at the bottom of its parent's client area. It has no
// panes and shows no text; it docks itself whenever it is told of a resize.
#include <windows.h>

#include "win/window_ref.h"

namespace win {

class StatusBar : public WindowRef {
 public:
  // Creates the bar as a visible child; false when the window could not be made.
  bool Create(HWND parent, int id);
  // Re-docks the bar after its parent changed size.
  void Dock() const;
};

}  // namespace win
