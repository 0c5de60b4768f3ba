#include "search/search_status.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CountAnswerLines, CountsOnlyNewlineTerminatedLines) {
  using namespace std::string_literals;
  struct {
    std::string answer;
    int lines;
  } cases[] = {
      {"", 0},
      {"no newline at all", 0},
      {"\n", 1},
      {"a|b|\n", 1},
      {"a\nb\nc\n", 3},
      {"a\nb\nc\npartial", 3},   // the cut-off tail is no line
      {"a\r\nb\r\n", 2},         // a carriage return is part of its line
      {"\n\n\n\n", 4},           // empty lines count
      {"a\0b\nc\n"s, 2},         // NUL is just a byte
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CountAnswerLines(c.answer), c.lines) << c.answer;
  }
}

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
