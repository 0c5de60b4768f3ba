#include "search/fill_results_list.h"

#include "search/search_status.h"

int FillResultsList(const win::ListView&, const std::string& answer) {
  // The lines are only counted until the answer parser makes rows of them.
  return CountAnswerLines(answer);
}
