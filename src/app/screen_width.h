#pragma once
// The width of the display in pixels (HORZRES), read through the window's
// display context, or the screen's when there is no window yet.
#include <windows.h>

int GetScreenWidth(HWND window);
