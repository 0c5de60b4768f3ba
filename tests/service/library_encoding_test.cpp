// The conversions at the library's edge: URL escaping of file paths, the
// decoding of request parameters, and the program's 8-bit code page.
#include "percent_encoding.h"
#include "text_encoding.h"

#include <gtest/gtest.h>

namespace {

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

TEST(LibraryEncoding, ConvertsBetweenTheProgramsCodePageAndUtf8) {
  const struct {
    std::string windows1252;
    std::string utf8;
  } bothWays[] = {
      {"plain ASCII", "plain ASCII"},
      {"Caf\xE9", "Caf\xC3\xA9"},
      {"\x80 \x99 \x9F", "\xE2\x82\xAC \xE2\x84\xA2 \xC5\xB8"},
      {"\xFF\xA0", "\xC3\xBF\xC2\xA0"},
  };
  for (const auto& c : bothWays) {
    EXPECT_EQ(Windows1252ToUtf8(c.windows1252), c.utf8) << c.windows1252;
    EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows1252) << c.windows1252;
  }

  // Text that is valid UTF-8 already is taken as such.
  EXPECT_EQ(Windows1252ToUtf8("\xC3\xA9"), "\xC3\xA9");
  // What the code page lacks, and broken UTF-8, become '?'.
  const struct {
    const char* utf8;
    const char* windows1252;
  } lossy[] = {
      {"\xE6\x97\xA5\xE6\x9C\xAC", "??"},
      {"a\xC3", "a?"},
      {"\xC3(", "?("},
      {"\xC0\xAF", "??"},           // an overlong '/'
      {"\xED\xA0\x80", "???"},      // a surrogate
      {"\xF0\x9F\x8E\xB5!", "?!"},  // outside the basic plane
  };
  for (const auto& c : lossy) EXPECT_EQ(Utf8ToWindows1252(c.utf8), c.windows1252) << c.utf8;
}

}  // namespace
