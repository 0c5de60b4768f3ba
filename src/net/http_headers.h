#pragma once
// Reading the values of HTTP response headers.
#include <cstdint>
#include <optional>
#include <string_view>

// The number a Content-Length header holds; nothing for anything but
// digits, or for a number too large to be a length.
std::optional<std::uint64_t> ParseContentLength(std::string_view text);
