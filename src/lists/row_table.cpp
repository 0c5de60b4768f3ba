/*
 * Finds the row whose first column matches typed text, which an owner-data list's find request
 * needs.
 */
#include "lists/row_table.h"

namespace {

bool MatchesText(std::string_view cell, std::string_view text, bool partial) {
  if (partial ? cell.size() < text.size() : cell.size() != text.size()) return false;
  return CompareSortText(cell.substr(0, text.size()), text) == 0;
}

}  // namespace

std::optional<std::size_t> FindRowByText(const ListRows& rows, std::size_t start,
                                         std::string_view text, bool partial, bool wrap) {
  const std::size_t count = rows.Size();
  // An empty table tries nothing and finds nothing.
  if (start >= count) start = 0;
  // Without wrap, only the rows from start to the end are tried: with 10 rows, start 7 tries rows
  // 7, 8 and 9.
  const std::size_t tried = wrap ? count : count - start;
  for (std::size_t step = 0; step < tried; ++step) {
    const std::size_t row = (start + step) % count;
    if (MatchesText(rows.Text(row, 0), text, partial)) return row;
  }
  return std::nullopt;
}
