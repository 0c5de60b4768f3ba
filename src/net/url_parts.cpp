/*
 * Splits an absolute http or https URL into host, port and object. It rejects spaces and control
 * characters, strips the scheme, cuts off any fragment, splits the authority from the rest at the
 * first '/' or '?', then checks the host and port.
 */
#include "net/url_parts.h"

#include <string_view>

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

bool IsHostChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
         c == '.' || c == '_';
}

std::optional<uint16_t> ParsePort(std::string_view text) {
  // Five digits at most keeps the arithmetic in range before the check.
  if (text.empty() || text.size() > 5) return std::nullopt;
  unsigned value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    value = value * 10 + static_cast<unsigned>(c - '0');
  }
  // A zero port is rejected along with out-of-range ones, so ":0" and ":65536" both fail; leading
  // zeros pass, so ":080" gives 80.
  if (value == 0 || value > 65535) return std::nullopt;
  return static_cast<uint16_t>(value);
}

}  // namespace

std::optional<UrlParts> CrackUrl(const std::string& url) {
  for (char ch : url) {
    const auto c = static_cast<unsigned char>(ch);
    // Read as unsigned so bytes of 0x80 and above are not seen as negative and caught by the <=
    // 0x20 test.
    if (c <= 0x20 || c == 0x7F) return std::nullopt;
  }

  UrlParts parts;
  std::string_view rest(url);
  if (StartsWithNoCase(rest, "http://")) {
    parts.secure = false;
    parts.port = 80;
    rest.remove_prefix(7);
  } else if (StartsWithNoCase(rest, "https://")) {
    parts.secure = true;
    parts.port = 443;
    rest.remove_prefix(8);
  } else {
    return std::nullopt;
  }

  if (size_t hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);

  const size_t authority_end = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, authority_end);
  std::string_view object =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

  if (authority.find('@') != std::string_view::npos) return std::nullopt;

  std::string_view host = authority;
  // Only the first colon splits, so "h:80:1" hands "80:1" to ParsePort, which rejects it.
  if (size_t colon = authority.find(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    auto port = ParsePort(authority.substr(colon + 1));
    if (!port) return std::nullopt;
    parts.port = *port;
  }
  if (host.empty()) return std::nullopt;
  for (char c : host) {
    if (!IsHostChar(c)) return std::nullopt;
  }
  parts.host.assign(host);

  // parts.object starts empty, so a URL with no path, or with only a query, gets a leading '/'.
  if (object.empty() || object.front() != '/') parts.object = "/";
  parts.object.append(object);
  return parts;
}
