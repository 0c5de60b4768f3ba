#pragma once
// Text between the program's ANSI strings (in the active code page) and the
// UTF-16 that wide functions and COM take.
#include <string>
#include <string_view>

namespace win {

// Empty for empty text, and when the text does not convert.
std::wstring WideFromAnsi(std::string_view text);
std::string AnsiFromWide(std::wstring_view text);

// UTF-8 text in the active code page: as it is where that is UTF-8, else
// converted (what the code page lacks becomes its default character).
std::string AnsiFromUtf8(std::string text);

}  // namespace win
