/*
 * Implements the HTTP rules for answering with a file, apart from sending it. These cover ETag and
 * date text, parsing of client dates, parsing of a single byte range, and DecideFileAnswer, which
 * combines them into a status and the bytes to send. Every result depends only on the header text
 * and the file's size, modification time and ETag.
 */
#include "file_answer.h"

#include "number_text.h"

#include <cstdio>
#include <limits>

namespace {

constexpr auto kMaxOffset = std::numeric_limits<std::uint64_t>::max();

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// Weak comparison, as If-None-Match uses: "W/" does not matter.
bool EtagListMatches(std::string_view list, std::string_view etag) {
  // "*" matches any file that exists.
  if (Trim(list) == "*") return true;
  while (!list.empty()) {
    const auto comma = list.find(',');
    auto item = Trim(list.substr(0, comma));
    // The W/ prefix is dropped before comparing, so W/"a-1" matches our "a-1".
    if (item.starts_with("W/")) item.remove_prefix(2);
    if (item == etag) return true;
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return false;
}

}  // namespace

std::string FileEtag(std::time_t modified, std::uint64_t size) {
  char text[48];
  // Time and size are printed in hex between quotes, so any change to either gives a different
  // tag. The buffer fits two 16-digit numbers, the dash, the quotes and the terminator.
  std::snprintf(text, sizeof text, "\"%llx-%llx\"", static_cast<unsigned long long>(modified),
                static_cast<unsigned long long>(size));
  return text;
}

std::string HttpDate(std::time_t when) {
  std::tm utc{};
  gmtime_r(&when, &utc);
  char text[40];
  std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &utc);
  return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
  // Only the preferred form; clients send back what we sent them.
  std::tm utc{};
  const std::string copy(Trim(text));
  const char* end = strptime(copy.c_str(), "%a, %d %b %Y %H:%M:%S GMT", &utc);
  // Any text left after the date makes the whole value invalid rather than partly parsed. timegm
  // reads the fields as UTC, matching the GMT in the format.
  if (!end || *end != '\0') return std::nullopt;
  return timegm(&utc);
}

RangeDecision DecideRange(std::string_view rangeHeader, std::uint64_t size) {
  auto ranges = Trim(rangeHeader);
  if (!ranges.starts_with("bytes=")) return {};
  ranges = Trim(ranges.substr(6));
  // Several ranges are not served as multiple parts; the header is ignored and the whole file goes
  // out with 200.
  if (ranges.find(',') != std::string_view::npos) return {};
  const auto dash = ranges.find('-');
  if (dash == std::string_view::npos) return {};
  const auto firstText = Trim(ranges.substr(0, dash));
  const auto lastText = Trim(ranges.substr(dash + 1));
  const RangeDecision unsatisfiable{RangeOutcome::Unsatisfiable, {}};

  if (firstText.empty()) {  // the last N bytes
    const auto suffix = ParseNumber<std::uint64_t>(lastText, 0, kMaxOffset);
    if (!suffix) return {};
    // A suffix of 0 asks for no bytes, and an empty file has none to give, so both answer 416. For
    // example, bytes=-500 of a 200-byte file gives first 0, length 200.
    if (*suffix == 0 || size == 0) return unsatisfiable;
    const auto length = std::min(*suffix, size);
    return {RangeOutcome::Partial, {size - length, length}};
  }
  const auto first = ParseNumber<std::uint64_t>(firstText, 0, kMaxOffset);
  if (!first) return {};
  // Without a last position the range runs to the end. A size of 0 gives last 0 so the subtraction
  // cannot wrap, and the first >= size check below then answers 416.
  std::uint64_t last = size == 0 ? 0 : size - 1;
  if (!lastText.empty()) {
    const auto given = ParseNumber<std::uint64_t>(lastText, 0, kMaxOffset);
    // A last position before the first is bad syntax, so the header is ignored rather than
    // answered with 416.
    if (!given || *given < *first) return {};
    last = std::min(*given, last);
  }
  if (*first >= size) return unsatisfiable;
  // For example, bytes=100- of 1000 bytes gives last 999 and length 900. bytes=0-5000 of 1000
  // bytes is clamped to last 999, length 1000.
  return {RangeOutcome::Partial, {*first, last - *first + 1}};
}

FileDecision DecideFileAnswer(const Conditions& conditions, const FileValidators& file) {
  const FileDecision whole{FileStatus::Ok, {0, file.size}};
  // If-None-Match, when present, decides alone. If-Modified-Since is consulted only without it,
  // and a date that does not parse is ignored.
  if (!conditions.ifNoneMatch.empty()) {
    if (EtagListMatches(conditions.ifNoneMatch, file.etag)) return {FileStatus::NotModified, {}};
  } else if (const auto since = ParseHttpDate(conditions.ifModifiedSince)) {
    // The comparison works in whole seconds: a file modified within the client's second counts as
    // unchanged.
    if (file.modified <= *since) return {FileStatus::NotModified, {}};
  }
  if (conditions.range.empty()) return whole;
  if (!conditions.ifRange.empty()) {
    // A strong ETag or the exact date the file was sent with; anything
    // else means the client's part is of another version.
    const auto ifRange = Trim(conditions.ifRange);
    // A quoted value must equal the ETag exactly, so a weak W/ tag is never current. Any other
    // text is read as a date and must equal the modification time; an unparsable date gives
    // nullopt, which equals no time.
    const bool current =
        ifRange.starts_with('"') ? ifRange == file.etag : ParseHttpDate(ifRange) == file.modified;
    if (!current) return whole;
  }
  const auto range = DecideRange(conditions.range, file.size);
  switch (range.outcome) {
    case RangeOutcome::Whole:
      return whole;
    case RangeOutcome::Partial:
      return {FileStatus::PartialContent, range.range};
    case RangeOutcome::Unsatisfiable:
      return {FileStatus::RangeNotSatisfiable, {}};
  }
  // Reached only when the outcome holds a value outside the enum.
  return whole;
}
