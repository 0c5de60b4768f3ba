#pragma once
// Messages the program's own windows send each other.
#include <windows.h>

// Main window to each page: wParam = width, lParam = height in pixels that
// the page may use.
constexpr UINT WM_PAGE_RESIZE = WM_USER + 5;
