/*
 * Checks AnswerAsUtf8 against a table of inputs and expected outputs. Input that is wholly valid
 * UTF-8 passes through with only a leading byte order mark removed. Input with any invalid
 * sequence is converted from Windows-1252, starting at its first byte.
 */
#include "search/answer_encoding.h"

#include <gtest/gtest.h>

namespace {

TEST(AnswerAsUtf8, TakesValidUtf8AsItIsAndReadsAnythingElseAsWindows1252) {
  // The mixed case shows the whole-answer rule: the valid pair C3 B3 is re-read as two 1252
  // letters and grows to four bytes, just as the lone F3 becomes C3 B3.
  const struct {
    const char* what;
    std::string in;
    std::string out;
  } cases[] = {
      {"plain ASCII", "3|http://h/a.mp3|1000|\n", "3|http://h/a.mp3|1000|\n"},
      {"accented Latin in UTF-8", "J\xC3\xB3ga", "J\xC3\xB3ga"},
      {"Cyrillic", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE"},
      {"Japanese", "\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {"outside the basic plane", "\xF0\x9F\x8E\xB5", "\xF0\x9F\x8E\xB5"},
      {"a byte order mark is dropped", "\xEF\xBB\xBFKino", "Kino"},
      {"Windows-1252 letters", "J\xF3ga \xE9t\xE9", "J\xC3\xB3ga \xC3\xA9t\xC3\xA9"},
      {"Windows-1252's own 0x80-0x9F", "\x80 \x93q\x94 \x99",
       "\xE2\x82\xAC \xE2\x80\x9Cq\xE2\x80\x9D \xE2\x84\xA2"},
      {"its unassigned bytes as C1 controls", "\x81\x9D", "\xC2\x81\xC2\x9D"},
      // One bad sequence makes the whole answer the old encoding: mixing
      // would turn the same bytes into different text line by line.
      {"mixed: UTF-8 then a 1252 byte", "\xC3\xB3 \xF3", "\xC3\x83\xC2\xB3 \xC3\xB3"},
      {"a truncated sequence at the end", "ab\xE6\x97", "ab\xC3\xA6\xE2\x80\x94"},
      {"an overlong form", "\xC0\xAF", "\xC3\x80\xC2\xAF"},
      {"an encoded surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"past U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xC2\x90\xE2\x82\xAC\xE2\x82\xAC"},
      {"NUL bytes are kept", std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // The description streamed after each check names the failing row, which the raw bytes alone
  // would not.
  for (const auto& c : cases) EXPECT_EQ(AnswerAsUtf8(c.in), c.out) << c.what;
}

}  // namespace
