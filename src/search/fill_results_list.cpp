/*
 * Parses the answer and moves its rows into the table in reverse order.
 */
#include "search/fill_results_list.h"

#include "search/answer_parser.h"

int FillResultRows(ResultTable& rows, std::string_view answer) {
  SearchAnswer parsed = ParseSearchAnswer(answer);
  rows.Clear();
  rows.Reserve(parsed.rows.size());
  for (auto row = parsed.rows.rbegin(); row != parsed.rows.rend(); ++row)
    rows.Add(
        {std::move(row->name), std::move(row->size), std::move(row->date), std::move(row->url)});
  // Lines without a file address are counted too, so this can exceed the number of rows added.
  return parsed.lineCount;
}
