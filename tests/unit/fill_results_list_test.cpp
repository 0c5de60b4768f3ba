/*
 * Checks FillResultRows, which empties a ResultTable and fills it from a service answer made of a
 * count line and pipe-separated rows. It returns the number of lines that end in a newline, the
 * count line included.
 */
#include "search/fill_results_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Texts = std::vector<std::string>;

// Reads one column from every row, top to bottom, so it can be compared with an expected list.
Texts Column(const ResultTable& rows, std::size_t column) {
  Texts texts;
  for (std::size_t row = 0; row < rows.Size(); ++row) texts.push_back(rows.Text(row, column));
  return texts;
}

TEST(FillResultRows, PutsTheLastLineOnTopAndCountsEveryEndedLine) {
  struct Case {
    std::string answer;
    int lines;
    Texts names, sizes;
  };
  // The title is the sixth field, or the seventh when the sixth is empty, joined to the URL's file
  // name with " / ". With neither field it is just the file name, and a size that is not a number
  // shows as empty.
  const Case cases[] = {
      {"", 0, {}, {}},
      {"2\n1|http://h/a.mp3|10|2001-01-01|x|A||\n2|http://h/b.mp3|9|0000-00-00|x|||\n",
       3,
       {"b.mp3", "A / a.mp3"},
       {"9", "10"}},
      // Lines without an address make no row but count; a cut-off line neither.
      {"2\nno address\n1|http://h/c.mp3|abc|d|x||Live|\n1|http://h/cut.mp3|1|",
       3,
       {"Live / c.mp3"},
       {""}},
  };
  for (const Case& c : cases) {
    ResultTable rows = MakeResultTable();
    // Whatever the table held before goes.
    rows.Add({"old", "1", "", "http://h/old.mp3"});
    EXPECT_EQ(FillResultRows(rows, c.answer), c.lines) << c.answer;
    EXPECT_EQ(Column(rows, kResultTitleColumn), c.names) << c.answer;
    EXPECT_EQ(Column(rows, kResultSizeColumn), c.sizes) << c.answer;
  }
}

// Size sorts by numeric value (9, 10, 100) rather than as text, while title and URL compare as
// text.
TEST(FillResultRows, SizesSortByValueAndTheOtherColumnsAsText) {
  ResultTable rows = MakeResultTable();
  FillResultRows(rows,
                 "3\n"
                 "1|http://h/b.mp3|100|2001-01-01|x|beta||\n"
                 "2|http://h/a.mp3|9|1999-12-31|x|Alpha||\n"
                 "3|http://h/c.mp3|10|2000-06-15|x|gamma||\n");
  rows.SortBy(kResultSizeColumn, true);
  EXPECT_EQ(Column(rows, kResultSizeColumn), (Texts{"9", "10", "100"}));
  rows.SortBy(kResultTitleColumn, true);
  EXPECT_EQ(Column(rows, kResultTitleColumn),
            (Texts{"Alpha / a.mp3", "beta / b.mp3", "gamma / c.mp3"}));
  rows.SortBy(kResultUrlColumn, false);
  EXPECT_EQ(Column(rows, kResultUrlColumn),
            (Texts{"http://h/c.mp3", "http://h/b.mp3", "http://h/a.mp3"}));
}

}  // namespace
