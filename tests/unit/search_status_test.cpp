#include "search/search_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResultCountForStatus, IsOneLessThanTheLinesButNeverNegative) {
  struct {
    int lines, count;
  } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {101, 100}};
  for (const auto& c : cases) {
    EXPECT_EQ(ResultCountForStatus(c.lines), c.count) << c.lines;
  }
}

TEST(SearchStatusText, ShowsTheQueryUnescapedAndTheCount) {
  struct {
    std::string query;
    int count;
    std::string text;
  } cases[] = {
      {"two words", 2, "Search for 'two words' Yielded 2 results..."},
      {"", 0, "Search for '' Yielded 0 results..."},
      {"100% it's", 7, "Search for '100% it's' Yielded 7 results..."},  // no format expansion
      {"a", 12345, "Search for 'a' Yielded 12345 results..."},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchStatusText(c.query, c.count), c.text);
  }
}

}  // namespace
