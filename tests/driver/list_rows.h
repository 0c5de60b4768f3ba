#pragma once
// More of a list view and a combo box, read and worked across processes:
// whole columns, the rows' item data, clicks on column headers, and the
// items of a combo box's drop-down list.
#include <windows.h>
#include <commctrl.h>

#include <string>
#include <vector>

namespace driver {

// The texts of one column, top row first.
std::vector<std::string> ListViewColumnTexts(HWND list, int column);

// The 32-bit item data (lParam) the program keeps with a row.
LPARAM ListViewItemData(HWND list, int row);

// Presses and releases the left button over the middle of a column's
// header, as a user's click; returns once the program has handled it.
void ClickListViewColumn(HWND list, int column);

// A row's rectangle in the list's client coordinates: the whole row, or
// the part LVIR_* names (LVIR_LABEL: where a double-click opens the row).
RECT ListViewRowRect(HWND list, int row, int portion = LVIR_BOUNDS);

// Points the mouse at a place in the list (client coordinates) and
// double-clicks there; returns once the list and its parent have handled it.
void DoubleClickListViewAt(HWND list, POINT point);

// The items of a combo box's list, in their order.
std::vector<std::string> ComboBoxItems(HWND combo);

}  // namespace driver
