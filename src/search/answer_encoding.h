#pragma once
// The text encoding of the service's answers. A service speaks UTF-8; an
// older one still answers in Windows-1252. One rule takes both.
#include <string>
#include <string_view>

// The answer as UTF-8: as it came when it is valid UTF-8 (a leading byte
// order mark dropped), otherwise read as Windows-1252, byte by byte.
// Takes the bytes by value: an answer can be large, and valid UTF-8, the usual
// case, is handed back without a copy.
std::string AnswerAsUtf8(std::string bytes);
