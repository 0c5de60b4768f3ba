#pragma once
// The list view operations the pages use.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "win/window_ref.h"

namespace win {

class ListView : public WindowRef {
 public:
  using WindowRef::WindowRef;

  // A left-aligned column with this heading and no width; returns its index or -1.
  int InsertColumn(int index, const std::string& heading) const;
  // The width travels in the low 16 bits of the message, as the control reads it.
  void SetColumnWidth(int column, int width) const;
  void SetExtendedStyle(DWORD mask, DWORD style) const;
  void DeleteAllItems() const;

  int ItemCount() const;
  // A row with this column-0 text and item data 0, at `index` or, when index
  // is past the last row, at the end. Returns its index, or -1.
  int InsertItem(int index, const std::string& text) const;
  void SetItemText(int row, int column, const std::string& text) const;
  // The whole text of a cell, however long; empty for an empty cell or a row
  // that does not exist.
  std::string ItemText(int row, int column) const;
  LPARAM ItemData(int row) const;
  void SetItemData(int row, LPARAM data) const;
  // The next row after `start` (-1: from the top) with the LVNI_* state in
  // `flags`; -1 when there is none.
  int NextItem(int start, UINT flags) const;
  // The row at a point in the list's client coordinates, with the LVHT_*
  // flags saying which part of it was hit.
  LVHITTESTINFO HitTest(POINT point) const;
  // Orders the rows by their item data through `compare`, as LVM_SORTITEMS does.
  void SortItems(PFNLVCOMPARE compare, LPARAM parameter) const;
};

}  // namespace win
