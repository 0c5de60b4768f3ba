#pragma once
// Window text as std::string, through the ANSI functions (the program has
// no Unicode path).
#include <windows.h>

#include <string>

namespace win {

std::string GetWindowTextString(HWND hwnd);
void SetWindowTextString(HWND hwnd, const std::string& text);

}  // namespace win
