#pragma once
// A URL split into what an HTTP request needs.
#include <cstdint>
#include <optional>
#include <string>

struct UrlParts {
  bool secure = false;  // https
  std::string host;
  uint16_t port = 0;
  std::string object;  // path plus query, "/" when the URL has no path
};

// Accepts only absolute http:// and https:// URLs (scheme in any case); the
// port defaults to 80 or 443. Returns nothing for:
//  - any other scheme, or none;
//  - a space, a control character or DEL anywhere (they would reach the
//    request line, or split it);
//  - user-info ("user:pass@host"): the program never sends credentials in a
//    URL, and "http://trusted.example@other.example/" is a known way to make a
//    link look as if it went somewhere it does not;
//  - an empty host, or a host with anything but ASCII letters, digits, '-',
//    '.' and '_' (so no bracketed IPv6 literals, which nothing we talk to uses);
//  - a port that is empty, not all digits, 0, or above 65535.
// A fragment ("#...") is dropped: it is never sent to the server. Bytes of
// 0x80 and above are left in the path and query as they are.
std::optional<UrlParts> CrackUrl(const std::string& url);
