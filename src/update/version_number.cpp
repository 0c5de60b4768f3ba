/*
 * Parses the version file's leading number the way atoi does, saturating at the int limits. Also
 * builds the dialog's question from the home host that the build defines.
 */
#include "update/version_number.h"

#include <climits>

#ifndef TUNEVOLT_HOME_HOST
#error "TUNEVOLT_HOME_HOST must be defined by the build"
#endif

namespace {

// The C locale's white space, which is what atoi skips.
bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

int ReadVersionNumber(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    negative = text[i] == '-';
    ++i;
  }
  // Accumulated as a negative number, whose range reaches INT_MIN.
  long long value = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) {
    // Subtracting digits keeps the value negative, so -2147483648 fits exactly; once the value
    // passes INT_MIN, the result saturates.
    value = value * 10 - (text[i] - '0');
    if (value < INT_MIN) return negative ? INT_MIN : INT_MAX;
  }
  if (negative) return static_cast<int>(value);
  // Negating back, a magnitude above INT_MAX, such as 2147483648, becomes INT_MAX.
  return value < -static_cast<long long>(INT_MAX) ? INT_MAX : static_cast<int>(-value);
}

std::string NewVersionMessage() {
  return "There is a new version of Tunevolt available...Would you like to "
         "visit " TUNEVOLT_HOME_HOST
         " now?  You can see a list of new features and optionally download the free upgrade.";
}
