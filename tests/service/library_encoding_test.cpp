// The conversions at the library's edge: URL escaping of file paths, the
// decoding of request parameters, and text in and out as UTF-8.
#include "percent_encoding.h"
#include "text/text_encoding.h"

#include <gtest/gtest.h>

namespace {

// Each case is checked both ways, escaping and then decoding. Letters, digits, '-', '_', '.', '~'
// and '/' pass through unchanged. '%', '#', '?', '&', '=', '|', '+', blanks, bytes above 0x7F and
// NUL each become %XX. The NUL case needs the explicit length 8, or the string would end at the
// NUL.
TEST(LibraryEncoding, PathsBecomeUrlsThatSurviveEveryByte) {
  const struct {
    std::string path;
    const char* urlPath;
  } cases[] = {
      {"Artist/Album/01 - Song.mp3", "Artist/Album/01%20-%20Song.mp3"},
      {"a%b#c?d&e=f|g+h.mp3", "a%25b%23c%3Fd%26e%3Df%7Cg%2Bh.mp3"},
      {"Caf\xC3\xA9.mp3", "Caf%C3%A9.mp3"},
      {"A-Z_a.z~09/", "A-Z_a.z~09/"},
      {std::string("nul\0.mp3", 8), "nul%00.mp3"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EscapeUrlPath(c.path), c.urlPath);
    EXPECT_EQ(PercentDecode(c.urlPath), c.path);
  }
}

// A '%' decodes only when two hex digits of either case follow; otherwise it is copied, and '+' is
// copied too. In "%%41" the first '%' fails and stays, and the second decodes, giving "%A".
TEST(LibraryEncoding, DecodesOnlyWellFormedEscapes) {
  const struct {
    const char* text;
    std::string decoded;
  } cases[] = {
      {"two%20words", "two words"},
      {"%41%6a%4A", "AjJ"},
      {"a+b", "a+b"},
      {"100%", "100%"},
      {"%4", "%4"},
      {"%zz%4g", "%zz%4g"},
      {"%%41", "%A"},
      {"%00", std::string(1, '\0')},
  };
  for (const auto& c : cases) EXPECT_EQ(PercentDecode(c.text), c.decoded) << c.text;
}

// Keys match whole, so "mail1" misses "email1". A key with no '=', or with nothing after it, gives
// "", and an absent key gives nullopt. With a repeated key the first wins. Decoding follows
// splitting, so an escaped '&' or '=' stays in the value.
TEST(LibraryEncoding, FindsQueryParametersByName) {
  const char* invitation = "email1=a%40b&&email2=&&name=J%20Doe&q";
  EXPECT_EQ(QueryParameter(invitation, "email1"), "a@b");
  EXPECT_EQ(QueryParameter(invitation, "email2"), "");
  EXPECT_EQ(QueryParameter(invitation, "name"), "J Doe");
  EXPECT_EQ(QueryParameter(invitation, "q"), "");
  EXPECT_EQ(QueryParameter(invitation, "email3"), std::nullopt);
  EXPECT_EQ(QueryParameter(invitation, "mail1"), std::nullopt);
  EXPECT_EQ(QueryParameter("q=a%3Db%26c&q=second", "q"), "a=b&c");
  EXPECT_EQ(QueryParameter("", "q"), std::nullopt);
}

// The whole text is checked first. Valid UTF-8 is kept as is; otherwise each byte is mapped as
// Windows-1252. In the last case the valid pair C3 A9 is re-encoded byte by byte, because the E9
// after it makes the text invalid.
TEST(LibraryEncoding, TakesTextInAsUtf8WhenValidElseAsWindows1252) {
  const struct {
    std::string in;
    std::string utf8;
  } cases[] = {
      {"plain ASCII", "plain ASCII"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},
      {"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
      // Valid UTF-8 is taken as such, in any script.
      {"\xC3\xA9", "\xC3\xA9"},
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
      // One byte that cannot be UTF-8 makes the whole text Windows-1252.
      {"\xC3\xA9\xE9", "\xC3\x83\xC2\xA9\xC3\xA9"},
  };
  for (const auto& c : cases) EXPECT_EQ(Windows1252ToUtf8(c.in), c.utf8) << c.in;
}

// U+FFFD replaces undecodable bytes. A lead byte cut off by the end or by '(' gets one
// replacement, while the overlong form, the surrogate and the value above U+10FFFF get one per
// byte.
TEST(LibraryEncoding, AnswersCarryValidUtf8WithEveryCharacterKept) {
  const char* const kReplacement = "\xEF\xBF\xBD";
  const struct {
    std::string text;
    std::string answered;
  } cases[] = {
      {"plain", "plain"},
      {"J\xC3\xB3ga", "J\xC3\xB3ga"},
      {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"},
      {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"\xF0\x9F\x8E\xB5!", "\xF0\x9F\x8E\xB5!"},  // outside the basic plane
      // Bytes that are no UTF-8 at all, each replaced.
      {"a\xC3", std::string("a") + kReplacement},
      {"\xC3(", std::string(kReplacement) + "("},
      {"\xC0\xAF", std::string(kReplacement) + kReplacement},                     // an overlong '/'
      {"\xED\xA0\x80", std::string(kReplacement) + kReplacement + kReplacement},  // a surrogate
      {"\xF4\x90\x80\x80",
       std::string(kReplacement) + kReplacement + kReplacement + kReplacement},  // above U+10FFFF
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ValidUtf8(c.text), c.answered) << c.text;
    EXPECT_TRUE(IsValidUtf8(ValidUtf8(c.text))) << c.text;
  }
}

}  // namespace
