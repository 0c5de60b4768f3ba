#pragma once
// The search page's status line after a search.
#include <string>

// The count shown is the answer's line count less one; an answer without any
// newline (empty, or cut off by a failed request) shows 0 rather than -1.
int ResultCountForStatus(int answerLines);

// "Search for '<query>' Yielded <count> results..."
std::string SearchStatusText(const std::string& query, int count);
