#pragma once
// The width of the display in pixels (HORZRES), read through the main
// window's display context, or the screen's before the main window exists.

int GetScreenWidth();
