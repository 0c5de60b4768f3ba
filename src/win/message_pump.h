#pragma once
// How the modal loops route one message: first to PreTranslateMessage of our
// dialogs that contain its window, innermost first; then to the dialog
// manager of its top-level dialog; then translated and dispatched.
#include <windows.h>

namespace win {

void RouteMessage(MSG& msg);

}  // namespace win
