#pragma once
// The list view operations the pages use.
#include <windows.h>

#include <string>

#include "win/window_ref.h"

namespace win {

class ListView : public WindowRef {
 public:
  // A left-aligned column with this heading and no width; returns its index or -1.
  int InsertColumn(int index, const std::string& heading) const;
  // The width travels in the low 16 bits of the message, as the control reads it.
  void SetColumnWidth(int column, int width) const;
  void SetExtendedStyle(DWORD mask, DWORD style) const;
  void DeleteAllItems() const;
};

}  // namespace win
