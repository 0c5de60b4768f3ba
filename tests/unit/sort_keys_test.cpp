#include "lists/sort_keys.h"

#include <gtest/gtest.h>

#include <string>

namespace {

int Sign(int value) { return (value > 0) - (value < 0); }

struct Pair {
  std::string a, b;
  int order;  // -1: a first, 0: equal, 1: b first
};

TEST(CompareSortText, FoldsAToZThenComparesUnsignedBytes) {
  const Pair cases[] = {
      {"abc", "ABC", 0},
      {"Blue Sky", "bLUE sKY", 0},
      {"a", "b", -1},
      {"B", "a", 1},
      {"ab", "abc", -1},
      {"", "a", -1},
      {"", "", 0},
      // Letters fold down, so the bytes between the cases sort before them all.
      {"_", "a", -1},
      {"_", "A", -1},
      {"[", "Z", -1},
      {"Z", "`", 1},
      // Bytes above 0x7F are unsigned, and only A to Z fold.
      {"\xE9", "z", 1},
      {"\xC9", "\xE9", -1},
      {"9", "10", 1},  // text, not numbers
  };
  for (const Pair& c : cases) {
    EXPECT_EQ(Sign(CompareSortText(c.a, c.b)), c.order) << c.a << " vs " << c.b;
    EXPECT_EQ(Sign(CompareSortText(c.b, c.a)), -c.order) << c.b << " vs " << c.a;
  }
}

TEST(NumberSortValue, ReadsTheLeadingNumberOrZero) {
  const struct {
    std::string text;
    double value;
  } cases[] = {
      {"9", 9},      {"100", 100}, {"2.5 MB", 2.5}, {"312k", 312}, {" 42", 42}, {"-3", -3},
      {"1e3", 1000}, {"abc", 0},   {"", 0},         {"k312", 0},   {"nan", 0},  {"-", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberSortValue(c.text), c.value) << c.text;
}

TEST(NumericSortValue, OrdersNumbersAndMonthDayYearDates) {
  struct Case {
    SortKeyKind kind;
    Pair pair;
  };
  const Case cases[] = {
      {SortKeyKind::Number, {"9", "10", -1}},
      {SortKeyKind::Number, {"100", "10", 1}},
      {SortKeyKind::Number, {"100k", "99k", 1}},
      {SortKeyKind::Number, {"abc", "0", 0}},
      {SortKeyKind::Number, {"-3", "abc", -1}},
      {SortKeyKind::Number, {"2.5", "2.25", 1}},
      // Year first, then month, then day.
      {SortKeyKind::MonthDayYear, {"12-31-1999", "01-01-2001", -1}},
      {SortKeyKind::MonthDayYear, {"02-01-2004", "01-31-2004", 1}},
      {SortKeyKind::MonthDayYear, {"07-04-1999", "07-05-1999", -1}},
      {SortKeyKind::MonthDayYear, {"07-04-1999", "07-04-1999", 0}},
      {SortKeyKind::MonthDayYear, {"7-4-1999", "07-04-1999", 0}},
      // Anything else counts as no date at all and comes first.
      {SortKeyKind::MonthDayYear, {"", "01-01-1980", -1}},
      {SortKeyKind::MonthDayYear, {"1999-07-04", "01-01-1980", -1}},
      {SortKeyKind::MonthDayYear, {"07-04-1999 ", "01-01-1980", -1}},
      {SortKeyKind::MonthDayYear, {"07/04/1999", "", 0}},
      {SortKeyKind::MonthDayYear, {"123-04-1999", "", 0}},
  };
  for (const Case& c : cases) {
    const double a = NumericSortValue(c.kind, c.pair.a);
    const double b = NumericSortValue(c.kind, c.pair.b);
    EXPECT_EQ(CompareSortNumbers(a, b), c.pair.order) << c.pair.a << " vs " << c.pair.b;
    EXPECT_EQ(CompareSortNumbers(b, a), -c.pair.order) << c.pair.b << " vs " << c.pair.a;
  }
}

}  // namespace
