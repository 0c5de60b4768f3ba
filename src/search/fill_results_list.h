#pragma once
// The results list's rows, made from a search answer.
#include <cstddef>
#include <string_view>

#include "lists/row_table.h"

inline constexpr std::size_t kResultTitleColumn = 0;
inline constexpr std::size_t kResultSizeColumn = 1;
inline constexpr std::size_t kResultDateColumn = 2;
inline constexpr std::size_t kResultUrlColumn = 3;

// Sizes order by their value, so 9 comes before 10 and 100; the other
// columns, the dates too, as text.
using ResultTable = RowTable<4>;
inline ResultTable MakeResultTable() {
  return ResultTable(
      {SortKeyKind::Text, SortKeyKind::Number, SortKeyKind::Text, SortKeyKind::Text});
}

// Replaces the rows with one for each of the answer's complete lines that
// names a file, the answer's last line on top, and returns how many
// newline-terminated lines the answer has, whether or not a line made a row.
int FillResultRows(ResultTable& rows, std::string_view answer);
