/*
 * Escapes library paths for URLs and extracts single parameters from raw query strings, decoded as
 * forms.
 */
#include "percent_encoding.h"

#include "net/url_escape.h"

std::string EscapeUrlPath(std::string_view path) {
  return PercentEscape(path, [](unsigned char c) { return IsUnreservedUrlByte(c) || c == '/'; });
}

namespace {

std::string FormDecode(std::string_view text) {
  std::string spaced(text);
  for (auto& c : spaced)
    if (c == '+') c = ' ';
  return PercentDecode(spaced);
}

}  // namespace

std::optional<std::string> QueryParameter(std::string_view query, std::string_view name) {
  while (!query.empty()) {
    const auto end = query.find('&');
    const auto pair = query.substr(0, end);
    const auto equals = pair.find('=');
    // Names are decoded before comparison, so "%71=x" matches "q"; a pair with no '=' gives an
    // empty value.
    if (FormDecode(pair.substr(0, equals)) == name)
      return equals == std::string_view::npos ? std::string() : FormDecode(pair.substr(equals + 1));
    if (end == std::string_view::npos) break;
    query.remove_prefix(end + 1);
  }
  return std::nullopt;
}
