#include "download/resume_info.h"

#include <vector>

#include "net/http_headers.h"

namespace {

constexpr std::string_view kFirstLine = "tunevolt partial download 1";

bool HasLineBreak(std::string_view text) { return text.find_first_of("\r\n") != text.npos; }

// The validator goes back into a request header, the URL into the request
// line: a record edited on disk must not smuggle a control byte into either.
bool HasControl(std::string_view text) {
  for (char c : text)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
  return false;
}

}  // namespace

std::optional<std::string> FormatResumeInfo(const ResumeInfo& info) {
  if (info.url.empty() || info.validator.empty() || HasLineBreak(info.url) ||
      HasLineBreak(info.validator))
    return std::nullopt;
  return std::string(kFirstLine) + "\n" + info.url + "\n" + info.validator + "\n" +
         std::to_string(info.total) + "\n";
}

std::optional<ResumeInfo> ParseResumeInfo(std::string_view text) {
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Every line ends in a break: a last line without one was cut off.
    if (end == text.npos) return std::nullopt;
    lines.push_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  if (lines.size() != 4 || lines[0] != kFirstLine || lines[1].empty() || lines[2].empty() ||
      HasControl(lines[1]) || HasControl(lines[2]))
    return std::nullopt;
  const std::optional<std::uint64_t> total = ParseContentLength(lines[3]);
  if (!total || lines[3].find_first_of(" \t") != lines[3].npos) return std::nullopt;
  return ResumeInfo{std::string(lines[1]), std::string(lines[2]), *total};
}
