/*
 * Checks how the path of a download's URL becomes a local file name. SafeLocalFileName keeps the
 * last segment, can decode UTF-8 escapes, replaces characters Windows forbids, guards device names
 * and cuts the name to a given room. LocalNameRoom gives that room, NumberedFileName makes
 * numbered alternatives, and partial-download names are kept apart from listed files.
 */
#include "download/local_file_name.h"

#include "downloads_page/file_listing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

constexpr std::size_t kRoomy = 200;

TEST(SafeLocalFileName, MakesTheUrlsNameSafeForWindows) {
  const struct {
    std::string object;
    std::optional<std::string> name;
  } cases[] = {
      {"/music/song.mp3", "song.mp3"},
      {"song.mp3", "song.mp3"},
      {"/dir/two%20words.mp3", "two words.mp3"},
      {"/..\\..\\x.mp3", "x.mp3"},
      {"/a\\b/..\\c.mp3", "c.mp3"},
      {"/a:b.mp3", "a_b.mp3"},
      {"/get.cgi?f=song.mp3", "get.cgi_f=song.mp3"},
      {"/song.mp3?x=1", "song.mp3_x=1"},
      {"/<a>\"b\"|c*.mp3", "_a__b__c_.mp3"},
      {"/tab\there\x01.mp3", "tab_here_.mp3"},
      {"/song.mp3.", "song.mp3"},
      {"/song.mp3 . .", "song.mp3"},
      {"/CON.mp3", "_CON.mp3"},
      {"/con", "_con"},
      {"/Nul.tar.gz", "_Nul.tar.gz"},
      {"/LPT9.mp3", "_LPT9.mp3"},
      {"/COM1 .mp3", "_COM1 .mp3"},
      {"/COM0.mp3", "_COM0.mp3"},
      {"/lpt0", "_lpt0"},
      {"/COM\xB9.mp3", "_COM\xB9.mp3"},          // superscript one, ANSI
      {"/LPT\xC2\xB3.mp3", "_LPT\xC2\xB3.mp3"},  // superscript three, UTF-8
      {"/COM\xC2\xB4.mp3", "COM\xC2\xB4.mp3"},   // an acute accent is no digit
      {"/CONIN$.mp3", "_CONIN$.mp3"},
      {"/conout$", "_conout$"},
      {"/CLOCK$.txt", "_CLOCK$.txt"},
      {"/COM10.mp3", "COM10.mp3"},
      {"/CONSOLE.mp3", "CONSOLE.mp3"},
      {"/dir/", std::nullopt},
      {"/", std::nullopt},
      {"", std::nullopt},
      {"/.", std::nullopt},
      {"/..", std::nullopt},
      {"/a/. .", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(SafeLocalFileName(c.object, kRoomy), c.name) << c.object;
}

// With decoding on, %XX escapes are decoded only when the result is valid UTF-8, and decoded
// separators, controls and dots are then handled like literal ones.
TEST(SafeLocalFileName, DecodesEscapesThatMakeUtf8AndKeepsTheNameSafe) {
  const std::string o = "\xC3\xB3";  // U+00F3, two bytes
  const struct {
    std::string object;
    bool decode;
    std::size_t room;
    std::optional<std::string> name;
  } cases[] = {
      {"/01%20J%C3%B3ga.mp3", true, kRoomy, "01 J" + o + "ga.mp3"},
      {"/01%20J%C3%B3ga.mp3", false, kRoomy, "01%20J%C3%B3ga.mp3"},
      // Separators out of escapes stay inside the folder.
      {"/..%5C..%5Cevil.mp3", true, kRoomy, ".._.._evil.mp3"},
      {"/a%2Fb%3Fc%3A.mp3", true, kRoomy, "a_b_c_.mp3"},
      {"/x%00y%0A.mp3", true, kRoomy, "x_y_.mp3"},
      {"/%2E%2E", true, kRoomy, std::nullopt},
      {"/%43ON.mp3", true, kRoomy, "_CON.mp3"},
      // Escapes of another encoding, or none that decode, stay as they are.
      {"/caf%E9.mp3", true, kRoomy, "caf%E9.mp3"},
      {"/100%25%zz.mp3", true, kRoomy, "100%%zz.mp3"},
      {"/50%.mp3", true, kRoomy, "50%.mp3"},
      // A cut never splits a character.
      {"/" + std::string(20, 'x') + "%C3%B3%C3%B3%C3%B3.mp3", true, 27,
       std::string(20, 'x') + o + ".mp3"},
      {"/%C3%B3%C3%B3%C3%B3%C3%B3.mp3", true, 11, o + o + o + ".mp3"},
  };
  // With room 27, 20 x's, one two-byte character and .mp3 take 26 bytes, and a second character
  // would need 28. Room 11 holds three characters plus .mp3 (10 bytes) but not four.
  for (const auto& c : cases)
    EXPECT_EQ(SafeLocalFileName(c.object, c.room, c.decode), c.name) << c.object;
}

// For example, 300 a's plus .mp3 in room 20 keep .mp3 and 16 a's.
TEST(SafeLocalFileName, ShortensALongNameKeepingItsExtension) {
  const std::string stem(300, 'a');
  EXPECT_EQ(SafeLocalFileName("/" + stem + ".mp3", 20), std::string(16, 'a') + ".mp3");
  // No extension to keep, or one too long to be one: the name is cut.
  EXPECT_EQ(SafeLocalFileName("/" + stem, 20), std::string(20, 'a'));
  EXPECT_EQ(SafeLocalFileName("/x." + stem, 20), "x." + std::string(18, 'a'));
  // A cut that ends in dots or spaces drops them like any other name.
  EXPECT_EQ(SafeLocalFileName("/abc" + std::string(30, '.') + std::string(20, 'd'), 10), "abc");
  // Never more than one name may hold.
  EXPECT_EQ(SafeLocalFileName("/" + stem + ".mp3", 1000)->size(), 255u);
}

// The leading _ is paid for by cutting again: CON with a 16-character extension in room 19 cuts to
// CON, a device name, so it becomes _CO and still fits.
TEST(SafeLocalFileName, CheckedForDevicesAfterCutting) {
  const struct {
    std::string object;
    std::size_t room;
    std::string name;
  } cases[] = {
      {"/CON" + std::string(40, 'z') + ".abcdefghijklmno", 19, "_CO.abcdefghijklmno"},
      {"/COM1" + std::string(40, 'x') + ".abcdefghijk", 16, "_COM.abcdefghijk"},
      {"/nul" + std::string(40, 'x'), 3, "_nu"},
      {"/PRN" + std::string(40, ' ') + "x.mp3", 16, "_PRN" + std::string(8, ' ') + ".mp3"},
  };
  for (const auto& c : cases) {
    const auto name = SafeLocalFileName(c.object, c.room);
    EXPECT_EQ(name, c.name) << c.object;
    if (name) {
      EXPECT_LE(name->size(), c.room) << c.object;
    }
  }
}

// The room never falls below 16; for a folder of 240 it would otherwise be 259 - 240 - 8 = 11.
TEST(LocalNameRoom, LeavesRoomForTheFolderAndANumber) {
  // 259 usable characters: folder, backslash, name, " (NNNN)".
  EXPECT_EQ(LocalNameRoom(100), 259u - 100 - 1 - 7);
  EXPECT_EQ(LocalNameRoom(3), 248u);
  EXPECT_EQ(LocalNameRoom(240), 16u);
  EXPECT_EQ(LocalNameRoom(1000), 16u);
}

// The number goes before the last dot. It goes at the end when there is no dot or the only dot
// begins the name, and escapes are left as they are.
TEST(NumberedFileName, PutsTheNumberBeforeTheExtension) {
  EXPECT_EQ(NumberedFileName("song.mp3", 1), "song (1).mp3");
  EXPECT_EQ(NumberedFileName("two%20words.mp3", 12), "two%20words (12).mp3");
  EXPECT_EQ(NumberedFileName("a.b.mp3", 2), "a.b (2).mp3");
  EXPECT_EQ(NumberedFileName("songmp3", 1), "songmp3 (1)");
  EXPECT_EQ(NumberedFileName(".mp3", 1), ".mp3 (1)");
  EXPECT_EQ(NumberedFileName("song.mp3_x=1", 3), "song (3).mp3_x=1");
}

// Partial names depend only on the URL and the index, and each input here gives a different one,
// even a trailing ?. They are never listed and pass through SafeLocalFileName unchanged. They are
// recognised both plain and in resume-info form, while look-alikes are not.
TEST(PartialFileName, IsTheSameForAUrlAndNeverListed) {
  const std::string url = "http://files.example/a.mp3";
  EXPECT_EQ(PartialFileName(url, 0), PartialFileName(std::string(url), 0));
  const std::string names[] = {PartialFileName(url, 0), PartialFileName(url, 1),
                               PartialFileName("http://files.example/b.mp3", 0),
                               PartialFileName("http://files.example/a.mp3?", 0)};
  for (size_t i = 0; i < std::size(names); ++i) {
    EXPECT_FALSE(IsListedFileName(names[i])) << names[i];
    EXPECT_FALSE(IsListedFileName(ResumeInfoFileName(names[i]))) << names[i];
    EXPECT_TRUE(IsPartialDownloadName(names[i])) << names[i];
    EXPECT_TRUE(IsPartialDownloadName(ResumeInfoFileName(names[i]))) << names[i];
    EXPECT_EQ(SafeLocalFileName("/" + names[i], kRoomy), names[i]) << "not a safe name";
    for (size_t j = i + 1; j < std::size(names); ++j) EXPECT_NE(names[i], names[j]);
  }
  for (const char* other : {"song.mp3", "~tunevolt-1.mp3", "tunevolt-1.part", "~tunevolt-1.parts"})
    EXPECT_FALSE(IsPartialDownloadName(other)) << other;
}

}  // namespace
