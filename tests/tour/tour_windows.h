#pragma once
// The program's windows as the tour finds them, by process id, so the
// second step of the tour can pick up the program the first one left open.
#include "driver/app_test.h"

#include <string>

namespace tour {

// A download window of the program ("Downloading MP3", button 2) whose
// button reads "Download DONE! - OK". Throws DriverError naming what went
// wrong when the button reads "DOWNLOAD ERROR - CANCEL", when the program
// shows a message box instead, or after `timeout`.
HWND WaitForFinishedDownload(DWORD processId, driver::Duration timeout);

// "left top width height" of a window on the screen.
std::string ScreenRectText(HWND window);

}  // namespace tour
