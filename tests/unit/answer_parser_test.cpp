/*
 * Tests ParseSearchAnswer on the service's pipe-separated answers. The first test feeds one line
 * at a time and checks how the fields become a ResultRow's name, size, date and URL columns. The
 * second test feeds whole answers and checks which lines count and the order of the rows. Line,
 * ResultLine and UrlsOf build the inputs and read back the results, and PrintTo lets gtest print
 * rows.
 */
#include "search/answer_parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

// Found by the failure messages through argument-dependent lookup.
void PrintTo(const ResultRow& row, std::ostream* out) {
  *out << "{\"" << row.name << "\", \"" << row.size << "\", \"" << row.date << "\", \"" << row.url
       << "\"}";
}

namespace {

using namespace std::string_literals;

// Every expected name built from this URL ends in song.mp3, because the name takes the text after
// the URL's last slash.
constexpr const char* kUrl = "http://files.tunevolt.example/music/song.mp3";

// Fields 0 to 7, each followed by a separator, as the service sends them.
std::string Line(const std::string& size = "4200", const std::string& date = "1999-07-04",
                 const std::string& title = "Blue Sky", const std::string& album = "Live",
                 const std::string& url = kUrl) {
  // Field 1 holds the URL, field 2 the size, field 3 the date, field 5 the title and field 6 the
  // album. Fields 0, 4 and 7 hold filler that no column shows.
  return "17|" + url + "|" + size + "|" + date + "|x|" + title + "|" + album + "|y|";
}

TEST(ParseSearchAnswer, TurnsOneLineIntoTheRowsColumnTexts) {
  struct Case {
    const char* name;
    std::string line;  // without its newline
    // nullopt means the line must yield no row at all.
    std::optional<ResultRow> row;
  };
  // The name joins title, album and file name with " / " and leaves out empty parts. For example,
  // title "Blue Sky", album "" and a URL ending in song.mp3 give "Blue Sky / song.mp3". In "album
  // not ended", field 6 has no separator after it, so it counts as absent.
  const Case cases[] = {
      {"full line", Line(), ResultRow{"Blue Sky / Live / song.mp3", "4200", "1999-07-04", kUrl}},
      {"no title, no album", Line("4200", "1999-07-04", "", ""),
       ResultRow{"song.mp3", "4200", "1999-07-04", kUrl}},
      {"no album", Line("4200", "1999-07-04", "Blue Sky", ""),
       ResultRow{"Blue Sky / song.mp3", "4200", "1999-07-04", kUrl}},
      {"no title", Line("4200", "1999-07-04", "", "Live"),
       ResultRow{"Live / song.mp3", "4200", "1999-07-04", kUrl}},
      // The size is shown only when it reads as a positive number, and then verbatim.
      {"size 0", Line("0"), ResultRow{"Blue Sky / Live / song.mp3", "", "1999-07-04", kUrl}},
      {"size -3", Line("-3"), ResultRow{"Blue Sky / Live / song.mp3", "", "1999-07-04", kUrl}},
      {"size abc", Line("abc"), ResultRow{"Blue Sky / Live / song.mp3", "", "1999-07-04", kUrl}},
      {"size empty", Line(""), ResultRow{"Blue Sky / Live / song.mp3", "", "1999-07-04", kUrl}},
      {"size 2.5 MB", Line("2.5 MB"),
       ResultRow{"Blue Sky / Live / song.mp3", "2.5 MB", "1999-07-04", kUrl}},
      {"size after blanks", Line(" 12"),
       ResultRow{"Blue Sky / Live / song.mp3", " 12", "1999-07-04", kUrl}},
      {"size 0.001", Line("0.001"),
       ResultRow{"Blue Sky / Live / song.mp3", "0.001", "1999-07-04", kUrl}},
      // Only the exact null date is hidden.
      {"null date", Line("4200", "0000-00-00"),
       ResultRow{"Blue Sky / Live / song.mp3", "4200", "", kUrl}},
      {"null date and a space", Line("4200", "0000-00-00 "),
       ResultRow{"Blue Sky / Live / song.mp3", "4200", "0000-00-00 ", kUrl}},
      {"empty date", Line("4200", ""), ResultRow{"Blue Sky / Live / song.mp3", "4200", "", kUrl}},
      // A field exists only when a separator follows it.
      {"album not ended", "17|"s + kUrl + "|4200|1999-07-04|x|Blue Sky|Live",
       ResultRow{"Blue Sky / song.mp3", "4200", "1999-07-04", kUrl}},
      {"URL not ended", "17|"s + kUrl, std::nullopt},
      {"carriage return after the last separator", Line() + "\r",
       ResultRow{"Blue Sky / Live / song.mp3", "4200", "1999-07-04", kUrl}},
      {"carriage return inside the last field", Line().substr(0, Line().size() - 1) + "\r|",
       ResultRow{"Blue Sky / Live / song.mp3", "4200", "1999-07-04", kUrl}},
      {"twelve fields and more", Line() + "8|9|10|11|12|13|14|15|",
       ResultRow{"Blue Sky / Live / song.mp3", "4200", "1999-07-04", kUrl}},
      {"URL ending in a slash", Line("4200", "1999-07-04", "Blue Sky", "Live", "http://h/dir/"),
       ResultRow{"Blue Sky / Live / ", "4200", "1999-07-04", "http://h/dir/"}},
      {"URL ending in a slash, no prefixes", Line("4200", "1999-07-04", "", "", "http://h/dir/"),
       ResultRow{"", "4200", "1999-07-04", "http://h/dir/"}},
      {"URL without a slash", Line("4200", "1999-07-04", "", "", "song.mp3"),
       ResultRow{"song.mp3", "4200", "1999-07-04", "song.mp3"}},
      {"empty URL", Line("4200", "1999-07-04", "Blue Sky", "Live", ""), std::nullopt},
      {"no separator", "just some text", std::nullopt},
      {"one separator", "17|" + std::string(kUrl), std::nullopt},
      {"empty line", "", std::nullopt},
      // Nothing is decoded.
      {"escapes kept", Line("1", "d", "R&amp;B", "caf%E9", "http://h/a%20b.mp3"),
       ResultRow{"R&amp;B / caf%E9 / a%20b.mp3", "1", "d", "http://h/a%20b.mp3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The appended newline makes every line complete, so each case must count exactly one line
    // whether or not it yields a row.
    const SearchAnswer answer = ParseSearchAnswer(c.line + "\n");

    EXPECT_EQ(answer.lineCount, 1);
    if (c.row) {
      // ASSERT ends this case before rows[0] could be read from an empty vector.
      ASSERT_EQ(answer.rows.size(), 1u);
      EXPECT_EQ(answer.rows[0], *c.row);
    } else {
      EXPECT_TRUE(answer.rows.empty());
    }
  }
}

// A minimal line with size 1, date d and an empty title and album, so only the URL tells the rows
// apart.
std::string ResultLine(const std::string& file) { return "0|http://h/" + file + "|1|d|x|||y|"; }

std::vector<std::string> UrlsOf(const SearchAnswer& answer) {
  std::vector<std::string> urls;
  for (const ResultRow& row : answer.rows) urls.push_back(row.url);
  return urls;
}

TEST(ParseSearchAnswer, ReadsOnlyNewlineTerminatedLinesInTheirOrder) {
  struct Case {
    const char* name;
    std::string answer;
    std::vector<std::string> urls;
    int lineCount;
  };
  // lineCount counts every newline-ended line, whether or not it makes a row. Text after the last
  // newline is neither counted nor parsed. A lone CR does not split a line, so in that case both
  // results sit on one line and only the first URL is read.
  const Case cases[] = {
      {"empty", "", {}, 0},
      {"no newline at all", ResultLine("a"), {}, 0},
      {"only a newline", "\n", {}, 1},
      {"count line and rows in order",
       "3\n" + ResultLine("a") + "\n" + ResultLine("b") + "\n" + ResultLine("c") + "\n",
       {"http://h/a", "http://h/b", "http://h/c"},
       4},
      {"last line without newline",
       ResultLine("a") + "\n" + ResultLine("b") + "\n" + ResultLine("c"),
       {"http://h/a", "http://h/b"},
       2},
      {"lines without rows still count",
       "x\n\n" + ResultLine("a") + "\nno|url\n",
       {"http://h/a"},
       4},
      {"CR LF line ends",
       ResultLine("a") + "\r\n" + ResultLine("b") + "\r\n",
       {"http://h/a", "http://h/b"},
       2},
      {"a lone carriage return ends no line",
       ResultLine("a") + "\r" + ResultLine("b") + "\n",
       {"http://h/a"},
       1},
      {"NUL is an ordinary byte", "0|http://h/a\0b|1|\n"s, {"http://h/a\0b"s}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // No newline is added here, since whether the last line is ended is what these cases test.
    const SearchAnswer answer = ParseSearchAnswer(c.answer);

    EXPECT_EQ(UrlsOf(answer), c.urls);
    EXPECT_EQ(answer.lineCount, c.lineCount);
  }
}

}  // namespace
