#include "lists/sort_keys.h"

#include <cmath>
#include <cstdlib>
#include <optional>

namespace {

unsigned char FoldAsciiCase(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A run of 1 to maxDigits decimal digits at the front of the text, taken off it.
std::optional<long long> TakeNumber(std::string_view& text, size_t maxDigits) {
  size_t length = 0;
  while (length < text.size() && IsDigit(text[length])) ++length;
  if (length == 0 || length > maxDigits) return std::nullopt;
  long long value = 0;
  for (size_t i = 0; i < length; ++i) value = value * 10 + (text[i] - '0');
  text.remove_prefix(length);
  return value;
}

bool TakeDash(std::string_view& text) {
  if (text.empty() || text.front() != '-') return false;
  text.remove_prefix(1);
  return true;
}

}  // namespace

int CompareSortText(std::string_view a, std::string_view b) {
  const size_t common = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < common; ++i) {
    const int difference = FoldAsciiCase(a[i]) - FoldAsciiCase(b[i]);
    if (difference != 0) return difference;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

int CompareSortNumbers(double a, double b) {
  if (a < b) return -1;
  return a > b ? 1 : 0;
}

double NumberSortValue(std::string_view text) {
  const std::string terminated(text);
  const double value = std::strtod(terminated.c_str(), nullptr);
  // "nan" reads as a number but orders against nothing, which would leave the
  // sort without a consistent order.
  return std::isnan(value) ? 0 : value;
}

double MonthDayYearSortValue(std::string_view text) {
  // Two digits keep month and day inside their own decimal places of the value.
  const auto month = TakeNumber(text, 2);
  if (!month || !TakeDash(text)) return 0;
  const auto day = TakeNumber(text, 2);
  if (!day || !TakeDash(text)) return 0;
  const auto year = TakeNumber(text, 9);
  if (!year || !text.empty()) return 0;
  return static_cast<double>(*year * 10000 + *month * 100 + *day);
}

double NumericSortValue(SortKeyKind kind, std::string_view text) {
  return kind == SortKeyKind::MonthDayYear ? MonthDayYearSortValue(text) : NumberSortValue(text);
}

bool NextSortAscending(int column, int lastSortColumn, bool lastSortAscending) {
  return column == lastSortColumn ? !lastSortAscending : true;
}
