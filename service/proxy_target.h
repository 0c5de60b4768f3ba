#pragma once

#include <optional>
#include <string>
#include <string_view>

// A request target in absolute form, as a client sends it to its proxy:
// "http://host[:port]/path[?query]". The path and query stay exactly as
// received, still percent-escaped, so the log shows the wire format the
// program produced.
struct ProxyTarget {
  std::string host;          // lower-case
  std::string port;          // empty when absent, empty or 80
  std::string pathAndQuery;  // as received; "/" when the target had no path
  std::string path;          // pathAndQuery up to the first '?'

  // host, plus ":port" only for a port other than 80: the key that routes
  // and faults are looked up by.
  std::string Authority() const;
  std::string NormalizedUrl() const;
};

// nullopt for anything not starting with "http://" (origin form, or a scheme
// we do not proxy).
std::optional<ProxyTarget> SplitProxyTarget(std::string_view target);

// "Host:80" and "host" name the same origin; used for hosts given on the
// command line and in fault requests, so they compare equal to Authority().
std::string NormalizeAuthority(std::string_view hostAndPort);
