#pragma once
// Working another process's windows and controls as a user would, and
// reading them back. Everything here runs from outside the program: messages
// go through the system, so the program's own code handles them.
#include "driver/wait.h"

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// SendMessage with a deadline: throws DriverError instead of hanging when the
// window's thread does not answer (it may be stuck in a synchronous request).
LRESULT Send(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0,
             Duration timeout = kDefaultTimeout);
// PostMessage; throws DriverError when the message cannot be queued.
void Post(HWND window, UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

std::string ClassNameOf(HWND window);
std::string TextOf(HWND window);
void SetText(HWND window, const std::string& text);

// Presses a button and returns once the program has handled the click.
void Click(HWND button);
// Presses a button without waiting: for clicks whose handler opens a modal
// box or runs long, which a sent click would wait for.
void PostClick(HWND button);
// A key press (WM_KEYDOWN, then WM_KEYUP) posted to the window, as the
// keyboard would queue it for the window that has the focus.
void PostKey(HWND window, UINT virtualKey);

// Returns once the thread of `edit` has handled every message posted to it
// before this call, by posting a marker behind them (a text limit for the
// edit control) and waiting for it to take effect. For posted input whose
// effect is that nothing happens.
void WaitForPostedMessages(HWND edit);

bool IsEnabled(HWND window);
bool IsVisible(HWND window);

// The window's rectangle in screen coordinates.
RECT WindowRect(HWND window);
// The window's rectangle in the client coordinates of `reference`.
RECT RectIn(HWND window, HWND reference);
SIZE ClientSize(HWND window);
inline int Width(const RECT& r) { return r.right - r.left; }
inline int Height(const RECT& r) { return r.bottom - r.top; }

// The direct child with this control id; throws DriverError when missing.
HWND ChildById(HWND parent, int id);
// Direct children only, in Z order.
std::vector<HWND> ChildrenOf(HWND parent);
// The direct child dialog (#32770) that holds a control with `controlId`:
// how a page of a tab control is told apart from its siblings.
HWND ChildDialogHolding(HWND parent, int controlId);

// List views, read across processes.
int ListViewRowCount(HWND list);
int ListViewColumnCount(HWND list);
int ListViewColumnWidth(HWND list, int column);
std::string ListViewColumnTitle(HWND list, int column);
std::string ListViewCellText(HWND list, int row, int column);

}  // namespace driver
