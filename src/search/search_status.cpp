/*
 * Derives the result count and the status sentence from the answer's line count.
 */
#include "search/search_status.h"

int ResultCountForStatus(int answerLines) { return answerLines > 0 ? answerLines - 1 : 0; }

std::string SearchStatusText(const std::string& query, int count) {
  return "Search for '" + query + "' Yielded " + std::to_string(count) + " results...";
}
