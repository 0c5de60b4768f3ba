/*
 * Table-driven checks of SplitProxyTarget and NormalizeAuthority. Each absolute http target must
 * split into an authority and a path and rebuild into a normalized URL; anything else must yield
 * no value. The cases set out the rules: scheme and host are lower-cased, and the default port 80
 * or an empty port is dropped while other ports are kept. A missing path becomes "/", and the
 * query, percent escapes included, is kept byte for byte.
 */
#include "proxy_target.h"

#include <gtest/gtest.h>

namespace {

// One expected split: the raw request target, then the authority, path and normalized URL it must
// give.
struct SplitCase {
  const char* target;
  const char* authority;
  const char* path;
  const char* normalizedUrl;
};

// Wine's WinInet adds ":80"; other clients may not.
const SplitCase kSplitCases[] = {
    {"http://search.tunevolt.example:80/mp3/mp3.cgi?id=123456789&q=two%20words",
     "search.tunevolt.example", "/mp3/mp3.cgi",
     "http://search.tunevolt.example/mp3/mp3.cgi?id=123456789&q=two%20words"},
    {"http://search.tunevolt.example/mp3/mp3.cgi?q=a%26b&x=%2F", "search.tunevolt.example",
     "/mp3/mp3.cgi", "http://search.tunevolt.example/mp3/mp3.cgi?q=a%26b&x=%2F"},
    {"http://files.example:8080/dir%20one/a.mp3", "files.example:8080", "/dir%20one/a.mp3",
     "http://files.example:8080/dir%20one/a.mp3"},
    {"HTTP://WWW.TuneVolt.Example:80/VERSION", "www.tunevolt.example", "/VERSION",
     "http://www.tunevolt.example/VERSION"},
    {"http://www.tunevolt.example:/VERSION", "www.tunevolt.example", "/VERSION",
     "http://www.tunevolt.example/VERSION"},
    {"http://www.tunevolt.example", "www.tunevolt.example", "/", "http://www.tunevolt.example/"},
    {"http://www.tunevolt.example?a=1", "www.tunevolt.example", "/",
     "http://www.tunevolt.example/?a=1"},
    {"http://host.example/path?", "host.example", "/path", "http://host.example/path?"},
    {"http://host.example/a?b?c", "host.example", "/a", "http://host.example/a?b?c"},
    {"http://[::1]:80/x", "[::1]", "/x", "http://[::1]/x"},
    {"http://[::1]:81/x", "[::1]:81", "/x", "http://[::1]:81/x"},
};

TEST(ProxyTarget, SplitsAbsoluteTargets) {
  for (const auto& c : kSplitCases) {
    // Puts the target in every failure message, since one test loops over all the cases.
    SCOPED_TRACE(c.target);
    const auto split = SplitProxyTarget(c.target);
    ASSERT_TRUE(split.has_value());
    EXPECT_EQ(split->Authority(), c.authority);
    EXPECT_EQ(split->path, c.path);
    EXPECT_EQ(split->NormalizedUrl(), c.normalizedUrl);
  }
}

TEST(ProxyTarget, RejectsWhatIsNotAbsoluteHttp) {
  // Refused inputs: origin-form paths (even with an http URL in the query), the asterisk form, the
  // empty string, https, a missing or empty host, and a bare authority.
  for (const char* target :
       {"/control/reset", "/mp3/mp3.cgi?q=http://x/", "*", "", "https://search.tunevolt.example/",
        "http://", "http:///path", "search.tunevolt.example:443"}) {
    SCOPED_TRACE(target);
    EXPECT_FALSE(SplitProxyTarget(target).has_value());
  }
}

TEST(ProxyTarget, NormalizedAuthorityMatchesWhatTargetsYield) {
  for (const char* given :
       {"Search.Tunevolt.Example", "search.tunevolt.example:80", "SEARCH.TUNEVOLT.EXAMPLE:"}) {
    // These spellings differ only in case and in an explicit or empty default port, and all must
    // collapse to the authority the split cases yield.
    EXPECT_EQ(NormalizeAuthority(given), "search.tunevolt.example") << given;
  }
  EXPECT_EQ(NormalizeAuthority("Files.Example:8080"), "files.example:8080");
}

}  // namespace
