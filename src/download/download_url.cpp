#include "download/download_url.h"

#include <limits>

namespace {

bool IsSpaceOrControl(unsigned char c) { return c <= 0x20 || c == 0x7F; }

std::string EscapeSpacesAndControls(std::string_view url) {
  while (!url.empty() && IsSpaceOrControl(static_cast<unsigned char>(url.front())))
    url.remove_prefix(1);
  while (!url.empty() && IsSpaceOrControl(static_cast<unsigned char>(url.back())))
    url.remove_suffix(1);
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(url.size());
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    if (IsSpaceOrControl(c)) {
      escaped += '%';
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0x0F];
    } else {
      escaped += ch;
    }
  }
  return escaped;
}

}  // namespace

std::optional<UrlParts> CrackDownloadUrl(std::string_view url) {
  return CrackUrl(EscapeSpacesAndControls(url));
}

std::string FileNameOfObject(std::string_view object) {
  const std::size_t slash = object.rfind('/');
  return std::string(slash == std::string_view::npos ? object : object.substr(slash + 1));
}

std::optional<std::uint64_t> ParseContentLength(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    const auto digit = static_cast<std::uint64_t>(c - '0');
    if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
    value = value * 10 + digit;
  }
  return value;
}
