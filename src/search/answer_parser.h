#pragma once
// The search service's answer: one result per line, fields ended by '|'.
// The parser never rejects an answer; a line without a file address simply
// makes no row.
#include <string>
#include <string_view>
#include <vector>

// The four column texts of one results-list row.
struct ResultRow {
  std::string name;  // "title / album / file name", the parts present
  std::string size;  // the size field verbatim, or empty when not a positive number
  std::string date;  // the date field verbatim, or empty for "0000-00-00"
  std::string url;   // the file's URL verbatim

  friend bool operator==(const ResultRow&, const ResultRow&) = default;
};

struct SearchAnswer {
  std::vector<ResultRow> rows;  // in the answer's order
  int lineCount = 0;            // newline-terminated lines, with or without a row
};

// Only lines ended by "\n" are read (a carriage return before it stays in the
// line); bytes after the last newline are an incomplete line and ignored.
SearchAnswer ParseSearchAnswer(std::string_view answer);
