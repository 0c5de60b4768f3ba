#pragma once

#include <optional>
#include <string>
#include <string_view>

// A file's path relative to the library, made fit for a URL: every byte but
// the unreserved ones (A-Z a-z 0-9 - . _ ~) and the '/' between folders
// becomes %XX, so spaces, '%', '#', '?' and non-ASCII names reach the file
// host intact, and no URL can carry the answer's '|' separator.
std::string EscapeUrlPath(std::string_view path);

// PercentDecode comes with the program's own URL escaping.
#include "net/url_escape.h"

// The decoded value of the first parameter `name` in a raw query string
// ("a=1&b=2"; empty pairs, as in "a=1&&b=2", are skipped), decoded as a
// form: '+' is a space, %2B a plus. nullopt when the parameter is absent.
std::optional<std::string> QueryParameter(std::string_view query, std::string_view name);
