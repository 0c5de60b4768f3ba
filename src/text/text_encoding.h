#pragma once

#include <string>
#include <string_view>

// UTF-8 and Windows-1252, the two encodings the program and the service
// meet: UTF-8 is the program's code page and what the service keeps and
// answers; older programs and services speak Windows-1252.
#include <cstddef>

// True when the bytes are well-formed UTF-8 (no overlong forms, no
// surrogates, nothing above U+10FFFF).
bool IsValidUtf8(std::string_view text);

// Text from the program, such as a query, as UTF-8. Text that already is
// valid UTF-8 (a client that sends UTF-8, or plain ASCII) is kept as it is.
std::string Windows1252ToUtf8(std::string_view text);

// Text for an answer: valid UTF-8 kept as it is, each byte that starts no
// valid sequence replaced by U+FFFD, so the answer always reads as UTF-8.
std::string ValidUtf8(std::string_view text);

// The largest length up to `length` that does not end inside a multi-byte
// sequence, so a cut keeps whole characters.
std::size_t Utf8CutLength(std::string_view bytes, std::size_t length);
