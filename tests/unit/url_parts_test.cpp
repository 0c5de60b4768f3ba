#include "net/url_parts.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CrackCase {
  std::string url;
  bool secure;
  std::string host;
  uint16_t port;
  std::string object;
};

TEST(CrackUrl, SplitsAcceptedUrls) {
  const CrackCase cases[] = {
      {"http://example.com/a/b.mp3", false, "example.com", 80, "/a/b.mp3"},
      {"http://example.com:8080/x", false, "example.com", 8080, "/x"},
      {"https://example.com/s", true, "example.com", 443, "/s"},
      {"https://example.com:80/s", true, "example.com", 80, "/s"},
      {"HTTP://Example.com/", false, "Example.com", 80, "/"},
      {"HtTpS://example.com/", true, "example.com", 443, "/"},
      {"http://example.com", false, "example.com", 80, "/"},
      {"http://example.com:65535", false, "example.com", 65535, "/"},
      {"http://example.com/mp3.cgi?id=1&q=a%20b", false, "example.com", 80,
       "/mp3.cgi?id=1&q=a%20b"},
      {"http://example.com?q=1", false, "example.com", 80, "/?q=1"},
      {"http://example.com/page#part", false, "example.com", 80, "/page"},
      {"http://example.com/p?q=1#part?x", false, "example.com", 80, "/p?q=1"},
      {"http://example.com#top", false, "example.com", 80, "/"},
      {"http://127.0.0.1:1/", false, "127.0.0.1", 1, "/"},
      {"http://my_host.example/a@b", false, "my_host.example", 80, "/a@b"},
      {"http://example.com/caf\xC3\xA9", false, "example.com", 80, "/caf\xC3\xA9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto parts = CrackUrl(c.url);
    ASSERT_TRUE(parts.has_value());
    EXPECT_EQ(parts->secure, c.secure);
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->port, c.port);
    EXPECT_EQ(parts->object, c.object);
  }
}

TEST(CrackUrl, RejectsUrlsItCannotRequest) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "",
      "ftp://example.com/file.mp3",
      "file:///c:/x.mp3",
      "httpx://example.com/",
      "http:/example.com/",
      "example.com/page",
      "http://",
      "http:///path",
      "http://:80/",
      "http://example.com:0/",
      "http://example.com:65536/",
      "http://example.com:99999999999/",
      "http://example.com:abc/",
      "http://example.com:/",
      "http://example.com:-1/",
      "http://user:pass@example.com/",
      "http://example.com@evil.example/",
      "http://[::1]/",
      "http://exa mple.com/",
      "http://example.com/a b",
      "http://example.com/a\r\nHost: evil",
      "http://example.com/\x7F",
      "http://example.com/\x00"s,
      "http://exa\\mple.com/",
      " http://example.com/",
  };
  for (const auto& url : cases) {
    EXPECT_FALSE(CrackUrl(url).has_value()) << url;
  }
}

}  // namespace
