#include "search/fill_results_list.h"

#include <climits>

#include "search/answer_parser.h"
#include "win/redraw_suspension.h"

int FillResultsList(const win::ListView& list, const std::string& answer) {
  const SearchAnswer parsed = ParseSearchAnswer(answer);

  // The list shows the answer's last line on top. Inserting each row at the
  // top would get that order by moving every row already there, which makes
  // a long answer take quadratic time; appending the rows last to first gives
  // the same list in linear time.
  win::RedrawSuspension frozen(list.Handle());
  for (auto row = parsed.rows.rbegin(); row != parsed.rows.rend(); ++row) {
    const int index = list.InsertItem(INT_MAX, row->name);
    if (index < 0) continue;
    if (!row->size.empty()) list.SetItemText(index, 1, row->size);
    if (!row->date.empty()) list.SetItemText(index, 2, row->date);
    list.SetItemText(index, 3, row->url);
  }
  return parsed.lineCount;
}
