#include "proxy_target.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view kScheme = "http://";

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

// Only s is lowered, so prefix must already be lower-case, as kScheme is.
bool StartsWithIgnoringCase(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && Lower(s.substr(0, prefix.size())) == prefix;
}

struct HostAndPort {
  std::string host;
  std::string port;
};

HostAndPort SplitHostAndPort(std::string_view authority) {
  // An IPv6 literal carries colons of its own inside the brackets.
  const auto bracket = authority.rfind(']');
  const auto colon = authority.rfind(':');
  // "[::1]:8080" has its last colon after the bracket, giving host "[::1]" and port "8080";
  // "[::1]" alone has it inside, so all of it is the host.
  if (colon == std::string_view::npos || (bracket != std::string_view::npos && colon < bracket))
    return {Lower(authority), {}};
  std::string port(authority.substr(colon + 1));
  // An empty port and port 80 both mean the default port of http.
  if (port == "80") port.clear();
  return {Lower(authority.substr(0, colon)), std::move(port)};
}

}  // namespace

std::string ProxyTarget::Authority() const { return port.empty() ? host : host + ":" + port; }

std::string ProxyTarget::NormalizedUrl() const {
  return std::string(kScheme) + Authority() + pathAndQuery;
}

std::optional<ProxyTarget> SplitProxyTarget(std::string_view target) {
  if (!StartsWithIgnoringCase(target, kScheme)) return std::nullopt;
  const auto rest = target.substr(kScheme.size());
  const auto pathStart = rest.find_first_of("/?");
  const auto authority = rest.substr(0, pathStart);
  if (authority.empty()) return std::nullopt;

  auto [host, port] = SplitHostAndPort(authority);
  ProxyTarget result{std::move(host), std::move(port), {}, {}};
  if (pathStart != std::string_view::npos) result.pathAndQuery = rest.substr(pathStart);
  // An absolute URL with an empty path asks for "/", query or not.
  if (result.pathAndQuery.empty() || result.pathAndQuery.front() == '?')
    result.pathAndQuery.insert(0, "/");
  result.path = result.pathAndQuery.substr(0, result.pathAndQuery.find('?'));
  return result;
}

std::string NormalizeAuthority(std::string_view hostAndPort) {
  const auto [host, port] = SplitHostAndPort(hostAndPort);
  return port.empty() ? host : host + ":" + port;
}
