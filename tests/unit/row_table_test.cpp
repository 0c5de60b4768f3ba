#include "lists/row_table.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Table = RowTable<3>;
using Texts = std::vector<std::string>;
using Order = std::vector<std::size_t>;

constexpr std::size_t kName = 0;
constexpr std::size_t kSize = 1;
constexpr std::size_t kDate = 2;

Table MakeTable(const std::vector<Table::Texts>& rows) {
  Table table({SortKeyKind::Text, SortKeyKind::Number, SortKeyKind::MonthDayYear});
  for (const Table::Texts& row : rows) table.Add(row);
  return table;
}

Texts Column(const Table& table, std::size_t column) {
  Texts texts;
  for (std::size_t row = 0; row < table.Size(); ++row) texts.push_back(table.Text(row, column));
  return texts;
}

// Rows whose keys tie in every column but one, so that a sort that loses
// the rows' earlier order shows in the names.
const std::vector<Table::Texts> kRows = {
    {"beta", "100k", "01-02-2003"},  //
    {"Alpha", "9k", "12-31-1999"},   //
    {"alpha", "10k", "01-02-2003"},  //
    {"gamma", "9k", "bad date"},     //
};

TEST(RowTable, SortsByTheColumnsKeyKeepingTiesInTheirOrderAndReportsWhereRowsCameFrom) {
  struct Case {
    std::size_t column;
    bool ascending;
    Texts names;
    Order from;
  };
  const Case cases[] = {
      // "Alpha" and "alpha" fold equal: they keep their order both ways.
      {kName, true, {"Alpha", "alpha", "beta", "gamma"}, {1, 2, 0, 3}},
      {kName, false, {"gamma", "beta", "Alpha", "alpha"}, {3, 0, 1, 2}},
      // By value: 9 before 10 before 100; the two 9k rows keep their order.
      {kSize, true, {"Alpha", "gamma", "alpha", "beta"}, {1, 3, 2, 0}},
      {kSize, false, {"beta", "alpha", "Alpha", "gamma"}, {0, 2, 1, 3}},
      // A text that is no date comes first; equal dates keep their order.
      {kDate, true, {"gamma", "Alpha", "beta", "alpha"}, {3, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "column " << c.column << (c.ascending ? " up" : " down"));
    Table table = MakeTable(kRows);
    EXPECT_EQ(table.SortBy(c.column, c.ascending), c.from);
    EXPECT_EQ(Column(table, kName), c.names);
    // Rows move whole.
    for (std::size_t row = 0; row < table.Size(); ++row) {
      EXPECT_EQ(table.Text(row, kSize), kRows[c.from[row]][kSize]);
      EXPECT_EQ(table.Text(row, kDate), kRows[c.from[row]][kDate]);
    }
  }
}

TEST(RowTable, ASortAfterASortStartsFromTheOrderTheFirstLeft) {
  Table table = MakeTable(kRows);
  table.SortBy(kName, false);
  // The 9k rows now stand gamma before Alpha, and keep that.
  table.SortBy(kSize, true);
  EXPECT_EQ(Column(table, kName), (Texts{"gamma", "Alpha", "alpha", "beta"}));
}

TEST(RowTable, EmptyAndClearedTablesSortToNothing) {
  Table table = MakeTable({});
  EXPECT_TRUE(table.SortBy(kName, true).empty());
  table = MakeTable(kRows);
  table.Clear();
  EXPECT_EQ(table.Size(), 0u);
  EXPECT_TRUE(table.SortBy(kSize, false).empty());
}

TEST(FindRowByText, FindsTheFirstMatchFromTheStartFoldingCase) {
  const Table table =
      MakeTable({{"Blue", "", ""}, {"black", "", ""}, {"BL", "", ""}, {"red", "", ""}});
  struct Case {
    std::size_t start;
    std::string text;
    bool partial, wrap;
    std::optional<std::size_t> found;
  };
  const Case cases[] = {
      {0, "bl", true, false, 0},
      {1, "BL", true, false, 1},
      {0, "bl", false, false, 2},  // whole text only
      {3, "bl", true, false, std::nullopt},
      {3, "bl", true, true, 0},  // round from the top
      {2, "blu", true, true, 0},
      {0, "blues", true, true, std::nullopt},
      {0, "green", false, true, std::nullopt},
      {9, "red", false, false, 3},  // a start past the end starts at the top
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FindRowByText(table, c.start, c.text, c.partial, c.wrap), c.found)
        << c.text << " from " << c.start;
  }
  EXPECT_EQ(FindRowByText(MakeTable({}), 0, "a", true, true), std::nullopt);
}

}  // namespace
