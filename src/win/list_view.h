#pragma once
// The list view operations the pages use. Their lists are owner-data ones:
// the control keeps the count, the marks and the view, the page the rows.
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
  // How many rows the control shows; it asks its parent for their texts.
  void SetItemCount(int count) const;
  // The next row after `start` (-1: from the top) with the LVNI_* state in
  // `flags`; -1 when there is none.
  int NextItem(int start, UINT flags) const;
  // Sets the LVIS_* bits in `mask` of a row (-1: of every row) to `state`'s.
  void SetItemState(int row, UINT state, UINT mask) const;
  // The row at a point in the list's client coordinates, with the LVHT_*
  // flags saying which part of it was hit.
  LVHITTESTINFO HitTest(POINT point) const;
  // Draws every visible row afresh, as after its rows changed in place.
  void Invalidate() const;
};

}  // namespace win
