/*
 * Parses response header values into numbers, byte ranges, waits and a resume validator. Each
 * parser trims spaces and tabs, then reads plain decimal digits through one overflow-checked
 * helper, so signs, inner spaces and numbers past 64 bits give nothing.
 */
#include "net/http_headers.h"

#include <limits>

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Expects the prefix in lower case already: only the text is folded, so a prefix of "W/" would
// never match.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

// Digits only, as many as fit; no sign, no spaces.
std::optional<std::uint64_t> ParseDigits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    // Rejects before multiplying, so value * 10 + digit can never wrap past the 64-bit maximum.
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}

}  // namespace

std::optional<std::uint64_t> ParseContentLength(std::string_view text) {
  return ParseDigits(Trimmed(text));
}

std::optional<ContentRange> ParseContentRange(std::string_view text) {
  text = Trimmed(text);
  if (!StartsWithNoCase(text, "bytes ")) return std::nullopt;
  // Six is the length of "bytes ", with its space.
  text.remove_prefix(6);
  text = Trimmed(text);
  const std::size_t dash = text.find('-');
  const std::size_t slash = text.find('/');
  if (dash == std::string_view::npos || slash == std::string_view::npos || slash < dash)
    return std::nullopt;
  const auto first = ParseDigits(text.substr(0, dash));
  // For example, "100-199/1000" gives first 100, last 199 and total 1000; "199-100/1000" fails the
  // order check below.
  const auto last = ParseDigits(text.substr(dash + 1, slash - dash - 1));
  if (!first || !last || *last < *first) return std::nullopt;
  ContentRange range{*first, *last, std::nullopt};
  const std::string_view total = text.substr(slash + 1);
  if (total != "*") {
    range.total = ParseDigits(total);
    // Last must lie inside the whole: last 1000 of a total of 1000 fails, since bytes count from
    // 0.
    if (!range.total || *last >= *range.total) return std::nullopt;
  }
  return range;
}

std::optional<std::chrono::seconds> ParseRetryAfter(std::string_view text) {
  const auto seconds = ParseDigits(Trimmed(text));
  // A wait of centuries is as good as none given; keep the arithmetic sane.
  if (!seconds || *seconds > 1'000'000'000) return std::nullopt;
  return std::chrono::seconds(static_cast<std::chrono::seconds::rep>(*seconds));
}

std::optional<std::string> ResumeValidator(const std::optional<std::string>& etag,
                                           const std::optional<std::string>& lastModified) {
  if (etag) {
    const std::string_view tag = Trimmed(*etag);
    // A weak tag starts with "W/" in either case; it falls through to the date.
    if (!tag.empty() && !StartsWithNoCase(tag, "w/")) return std::string(tag);
  }
  if (lastModified) {
    const std::string_view date = Trimmed(*lastModified);
    if (!date.empty()) return std::string(date);
  }
  return std::nullopt;
}
