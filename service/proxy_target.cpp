#include "proxy_target.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kScheme = "http://";

std::string lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool starts_with_ignoring_case(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && lower(s.substr(0, prefix.size())) == prefix;
}

struct HostAndPort {
  std::string host;
  std::string port;
};

HostAndPort split_host_and_port(std::string_view authority) {
  // An IPv6 literal carries colons of its own inside the brackets.
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket))
    return {lower(authority), {}};
  std::string port(authority.substr(colon + 1));
  // An empty port and port 80 both mean the default port of http.
  if (port == "80") port.clear();
  return {lower(authority.substr(0, colon)), std::move(port)};
}

}  // namespace

std::string ProxyTarget::authority() const { return port.empty() ? host : host + ":" + port; }

std::string ProxyTarget::normalized_url() const {
  return std::string(kScheme) + authority() + path_and_query;
}

std::optional<ProxyTarget> split_proxy_target(std::string_view target) {
  if (!starts_with_ignoring_case(target, kScheme)) return std::nullopt;
  const auto rest = target.substr(kScheme.size());
  const auto path_start = rest.find_first_of("/?");
  const auto authority = rest.substr(0, path_start);
  if (authority.empty()) return std::nullopt;

  auto [host, port] = split_host_and_port(authority);
  ProxyTarget result{std::move(host), std::move(port), {}, {}};
  if (path_start != std::string_view::npos) result.path_and_query = rest.substr(path_start);
  // An absolute URL with an empty path asks for "/", query or not.
  if (result.path_and_query.empty() || result.path_and_query.front() == '?')
    result.path_and_query.insert(0, "/");
  result.path = result.path_and_query.substr(0, result.path_and_query.find('?'));
  return result;
}

std::string normalize_authority(std::string_view host_and_port) {
  const auto [host, port] = split_host_and_port(host_and_port);
  return port.empty() ? host : host + ":" + port;
}
