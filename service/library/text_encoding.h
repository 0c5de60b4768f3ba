#pragma once

#include <string>
#include <string_view>

// The program speaks the 8-bit ANSI code page of a Western Windows
// (Windows-1252), while the index keeps UTF-8, as TagLib and SQLite's
// full-text tokenizer want it. These convert at the service's edge.

bool IsValidUtf8(std::string_view text);

// Text from the program, such as a query, as UTF-8. Text that already is
// valid UTF-8 (a client that sends UTF-8, or plain ASCII) is kept as it is.
std::string Windows1252ToUtf8(std::string_view text);

// Text for the program: what Windows-1252 cannot show, and any malformed
// UTF-8, becomes '?'.
std::string Utf8ToWindows1252(std::string_view text);
