#include "search/answer_parser.h"

#include <array>
#include <cstdlib>

namespace {

// Fields beyond these are never read, however many separators follow.
constexpr size_t kMaxFields = 12;

constexpr size_t kUrlField = 1;
constexpr size_t kSizeField = 2;
constexpr size_t kDateField = 3;
constexpr size_t kTitleField = 5;
constexpr size_t kAlbumField = 6;

constexpr std::string_view kNoDate = "0000-00-00";

using Fields = std::array<std::string_view, kMaxFields>;

// A field exists only when a separator ends it, so whatever follows the last
// separator is dropped. Fields the line does not reach stay empty.
Fields SplitFields(std::string_view line) {
  Fields fields{};
  for (size_t taken = 0; taken < kMaxFields; ++taken) {
    const size_t separator = line.find('|');
    if (separator == std::string_view::npos) break;
    fields[taken] = line.substr(0, separator);
    line.remove_prefix(separator + 1);
  }
  return fields;
}

// The size is shown only when strtod reads a positive number from its start;
// "2.5 MB" counts as 2.5 and is shown whole.
bool IsPositiveSize(std::string_view size) {
  const std::string terminated(size);
  return std::strtod(terminated.c_str(), nullptr) > 0;
}

std::string_view FileNameOf(std::string_view url) {
  const size_t slash = url.rfind('/');
  return slash == std::string_view::npos ? url : url.substr(slash + 1);
}

ResultRow MakeRow(const Fields& fields) {
  ResultRow row;
  for (size_t prefix : {kTitleField, kAlbumField}) {
    if (fields[prefix].empty()) continue;
    row.name += fields[prefix];
    row.name += " / ";
  }
  row.name += FileNameOf(fields[kUrlField]);
  if (IsPositiveSize(fields[kSizeField])) row.size = fields[kSizeField];
  if (fields[kDateField] != kNoDate) row.date = fields[kDateField];
  row.url = fields[kUrlField];
  return row;
}

}  // namespace

SearchAnswer ParseSearchAnswer(std::string_view answer) {
  SearchAnswer parsed;
  for (size_t newline = answer.find('\n'); newline != std::string_view::npos;
       newline = answer.find('\n')) {
    const Fields fields = SplitFields(answer.substr(0, newline));
    if (!fields[kUrlField].empty()) parsed.rows.push_back(MakeRow(fields));
    ++parsed.lineCount;
    answer.remove_prefix(newline + 1);
  }
  return parsed;
}
