/*
 * Tests the helpers that turn a result's URL into request parts. CrackDownloadUrl splits it into
 * host, port and object path. FileNameOfObject takes the text after the object's last slash, and
 * ParseContentLength reads a response length header.
 */
#include "download/download_url.h"
#include "net/http_headers.h"

#include <gtest/gtest.h>

namespace {

TEST(CrackDownloadUrl, EscapesSpacesAndKeepsEverythingElse) {
  const struct {
    const char* url;
    const char* host;
    uint16_t port;
    const char* object;
  } cases[] = {
      {"http://files.example/a/b.mp3", "files.example", 80, "/a/b.mp3"},
      {"http://files.example:8080/b.mp3", "files.example", 8080, "/b.mp3"},
      {"https://files.example/b.mp3", "files.example", 443, "/b.mp3"},
      {"http://files.example/two words.mp3", "files.example", 80, "/two%20words.mp3"},
      {"http://files.example/already%20escaped.mp3", "files.example", 80, "/already%20escaped.mp3"},
      {"  http://files.example/x.mp3\r\n", "files.example", 80, "/x.mp3"},
      {"http://files.example/tab\tx.mp3?q=a b", "files.example", 80, "/tab%09x.mp3?q=a%20b"},
      {"http://files.example/..\\..\\x.mp3", "files.example", 80, "/..\\..\\x.mp3"},
      {"http://files.example/song.mp3?x=1", "files.example", 80, "/song.mp3?x=1"},
  };
  // Only spaces and tabs in the object are escaped, so an existing %20 stays single and
  // backslashes pass through. Surrounding blanks and a trailing CR LF are trimmed, and the port
  // defaults to 80 for http and 443 for https.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    const auto parts = CrackDownloadUrl(c.url);
    // ASSERT skips the field checks when cracking fails, since there are then no parts to read.
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->host, c.host);
    EXPECT_EQ(parts->port, c.port);
    EXPECT_EQ(parts->object, c.object);
  }
}

TEST(CrackDownloadUrl, RefusesWhatIsNoHttpUrl) {
  // Refused here: empty or blank input, a missing or non-http scheme, a space inside the host, and
  // user info before the host.
  for (const char* url : {"", "   ", "files.example/x.mp3", "ftp://files.example/x.mp3",
                          "http://files example/x.mp3", "http://user@files.example/x.mp3"})
    EXPECT_FALSE(CrackDownloadUrl(url)) << url;
}

TEST(FileNameOfObject, IsWhatFollowsTheLastSlash) {
  EXPECT_EQ(FileNameOfObject("/dir/song.mp3"), "song.mp3");
  EXPECT_EQ(FileNameOfObject("/song.mp3?x=1"), "song.mp3?x=1");
  EXPECT_EQ(FileNameOfObject("/dir/"), "");
  EXPECT_EQ(FileNameOfObject("/..\\x.mp3"), "..\\x.mp3");
}

TEST(ParseContentLength, ReadsDigitsOnly) {
  EXPECT_EQ(ParseContentLength("0"), 0u);
  EXPECT_EQ(ParseContentLength("3000000"), 3'000'000u);
  EXPECT_EQ(ParseContentLength(" 42 "), 42u);
  EXPECT_EQ(ParseContentLength("5000000000"), 5'000'000'000u);
  EXPECT_EQ(ParseContentLength("18446744073709551615"), UINT64_MAX);
  // UINT64_MAX is the largest value accepted, and one more is refused. Signs, units, inner blanks
  // and hex are refused too, while blanks around the digits are allowed.
  for (const char* bad : {"", " ", "-1", "+1", "12k", "1 2", "0x10", "18446744073709551616"})
    EXPECT_FALSE(ParseContentLength(bad)) << bad;
}

}  // namespace
