#pragma once

#include <string>
#include <string_view>

// The service speaks UTF-8: the index keeps it, as TagLib and SQLite's
// full-text tokenizer want it, and answers carry it. Older programs send
// their queries in the 8-bit ANSI code page of a Western Windows
// (Windows-1252), so text that comes in is converted at the service's edge.

bool IsValidUtf8(std::string_view text);

// Text from the program, such as a query, as UTF-8. Text that already is
// valid UTF-8 (a client that sends UTF-8, or plain ASCII) is kept as it is.
std::string Windows1252ToUtf8(std::string_view text);

// Text for an answer: valid UTF-8 kept as it is, each byte that starts no
// valid sequence replaced by U+FFFD, so the answer always reads as UTF-8.
std::string ValidUtf8(std::string_view text);
