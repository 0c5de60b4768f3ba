#pragma once
// A user's hand on another process's list rows and message boxes.
#include <windows.h>

namespace driver {

// Makes `row` the selected (and focused) row of a list view.
void SelectListViewRow(HWND list, int row);

// Points the mouse at the label of `row` and double-clicks there, as a user
// would; returns once the list has handled the click (its parent may still
// be acting on it).
void DoubleClickListViewRow(HWND list, int row);

// Presses the box's button with this id (IDYES, IDNO, ...) and waits until
// the box has gone.
void AnswerMessageBox(HWND box, int buttonId);

}  // namespace driver
