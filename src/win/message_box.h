#pragma once
// Message boxes as the program shows them. Boxes raised without a caption of
// their own carry the application title, which is the executable's base file
// name (there is no title resource).
#include <windows.h>
#include <string>

namespace win {

// The executable's base file name without its extension, e.g. "tunevolt".
std::string ApplicationTitle();

// A modal box with the application title as caption; returns the button id.
// With no owner given, the calling thread's active window owns it; a thread
// without windows (a worker) raises its own box, kept on top.
int ShowMessage(const std::string& text, UINT type = MB_OK, HWND owner = nullptr);

// The same with an explicit caption.
int ShowMessageWithCaption(const std::string& text, const std::string& caption, UINT type = MB_OK,
                           HWND owner = nullptr);

}  // namespace win
