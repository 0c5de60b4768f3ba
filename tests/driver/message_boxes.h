#pragma once
// Message boxes raised by a process (the program, or the test itself when it
// calls the program's code in-process).
#include "driver/wait.h"

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

namespace driver {

struct MessageBoxInfo {
  HWND window = nullptr;
  std::string caption;
  std::string text;
};

// A visible dialog (#32770) made only of a message text (static 0xFFFF),
// perhaps an icon, and the standard buttons: how the system builds a box.
// The program's own dialogs carry controls of their own and do not match.
bool IsMessageBox(HWND window);

// The boxes now open on any thread of the process.
std::vector<MessageBoxInfo> OpenMessageBoxes(DWORD processId);

// The first box to appear on any thread of the process; throws DriverError
// after `timeout`.
MessageBoxInfo WaitForMessageBox(DWORD processId, Duration timeout = kDefaultTimeout);

// Presses the box's OK button (or its only button) and waits until the box
// has gone; throws DriverError when it does not close.
void DismissMessageBox(HWND box);

}  // namespace driver

namespace driver {

// Runs `work` on a thread of its own while this thread reads and dismisses
// every message box the process shows meanwhile; returns them in the order
// they appeared. For code that raises its boxes on its calling thread and
// waits for them there. Throws DriverError when `work` has not finished
// within `timeout` (its thread is then left to the process's end).
std::vector<MessageBoxInfo> RunDismissingMessageBoxes(const std::function<void()>& work,
                                                      Duration timeout = kDefaultTimeout);

}  // namespace driver
