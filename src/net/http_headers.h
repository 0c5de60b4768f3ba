#pragma once
// Reading the values of HTTP response headers.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The number a Content-Length header holds; nothing for anything but
// digits, or for a number too large to be a length.
std::optional<std::uint64_t> ParseContentLength(std::string_view text);

// What a 206 answer's Content-Range says it holds: bytes first..last of a
// whole of `total` bytes (nothing when the server wrote "*").
struct ContentRange {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::optional<std::uint64_t> total;
  bool operator==(const ContentRange&) const = default;
};

// "bytes 100-199/1000" or "bytes 100-199/*"; nothing for any other unit,
// for the unsatisfied form ("bytes */1000"), for last before first or a
// range past the total.
std::optional<ContentRange> ParseContentRange(std::string_view text);

// How long a Retry-After header asks to wait, in its seconds form; nothing
// for its date form or anything unreadable (the caller's own schedule then
// holds).
std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view text);

// The validator a resumed request names in If-Range: a strong ETag, else
// the Last-Modified date. A weak ETag ("W/...") may not be used there, and a
// server's answer to it could mix two versions of the file.
std::optional<std::string> ResumeValidator(const std::optional<std::string>& etag,
                                           const std::optional<std::string>& lastModified);
