#pragma once
// The tab control operations the main window uses.
#include <windows.h>

#include <string>

#include "win/window_ref.h"

namespace win {

class TabControl : public WindowRef {
 public:
  // Inserts an item with this text only; returns its index or -1.
  int InsertItem(int index, const std::string& text) const;
  // The value the program keeps with an item (TCIF_PARAM).
  bool SetItemParam(int index, LPARAM param) const;
  LPARAM ItemParam(int index) const;
  int CurSel() const;
};

}  // namespace win
