#pragma once
// The program's own dialogs (as opposed to its message boxes), and the odd
// piece of window plumbing the tests of them need.
#include "driver/wait.h"

#include <windows.h>

#include <string>
#include <vector>

namespace driver {

// The visible top-level dialogs (#32770) of the process with exactly this caption.
std::vector<HWND> OpenDialogs(DWORD processId, const std::string& caption);

// The first visible dialog of the process with exactly this caption; throws
// DriverError after `timeout`.
HWND WaitForDialog(DWORD processId, const std::string& caption, Duration timeout = kDefaultTimeout);

// Every visible top-level window of the process, on any of its threads.
std::vector<HWND> VisibleTopLevelWindows(DWORD processId);

// The thread that made the window.
DWORD ThreadOf(HWND window);

// Whether a message box shows an icon beside its text.
bool HasIcon(HWND box);

// Selects the tab at `index` as a click on it would: the control tells its
// parent before and after the change. Returns once the program has handled both.
void SelectTab(HWND tabs, int index);

}  // namespace driver
