#pragma once
// UTF-8 byte strings: the program's code page, and the encoding of the
// service's answers and of escaped URL names.
#include <cstddef>
#include <string_view>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// The largest length up to `length` that does not end inside a multi-byte
// sequence, so a cut keeps whole characters.
std::size_t Utf8CutLength(std::string_view bytes, std::size_t length);
