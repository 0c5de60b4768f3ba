#pragma once
// Checks that the main window and its search page sit where the program's
// layout functions put them for the window's client size at a given DPI.
// The arithmetic is the layout functions' (their unit tests pin it).
#include "driver/app_test.h"

namespace driver {

void ExpectMainWindowLaidOut(const MainWindow& main, int dpi);

}  // namespace driver
