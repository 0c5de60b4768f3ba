#pragma once
// What a partial file needs beside it so that a later attempt, in this run
// or the next, can continue it: which URL it came from, the validator the
// server gave it, and the whole file's length.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct ResumeInfo {
  std::string url;
  std::string validator;  // sent back in If-Range
  std::uint64_t total = 0;
  bool operator==(const ResumeInfo&) const = default;
};

// A few lines of text; nothing when a field could not be read back (a line
// break inside one).
std::optional<std::string> FormatResumeInfo(const ResumeInfo& info);
// Nothing for anything FormatResumeInfo did not write, a cut-off file among
// them.
std::optional<ResumeInfo> ParseResumeInfo(std::string_view text);
