/*
 * Reads and sets window text through the ANSI calls, sizing the read buffer from the length the
 * window reports.
 */
#include "win/window_text.h"

#include <vector>

namespace win {

std::string GetWindowTextString(HWND hwnd) {
  int length = GetWindowTextLengthA(hwnd);
  if (length <= 0) return {};
  std::vector<char> buffer(static_cast<size_t>(length) + 1);
  int copied = GetWindowTextA(hwnd, buffer.data(), static_cast<int>(buffer.size()));
  // A failed copy returns zero and so gives an empty string.
  return std::string(buffer.data(), copied > 0 ? static_cast<size_t>(copied) : 0);
}

void SetWindowTextString(HWND hwnd, const std::string& text) { SetWindowTextA(hwnd, text.c_str()); }

}  // namespace win
