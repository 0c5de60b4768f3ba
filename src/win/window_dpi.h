#pragma once
// The DPI a window is drawn at: its monitor's on systems that tell each
// window its own, otherwise the system's.
#include <windows.h>

namespace win {

// 96 (100 %) when nothing can be learnt.
int WindowDpi(HWND window);

}  // namespace win
