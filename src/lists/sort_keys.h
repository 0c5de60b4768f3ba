#pragma once
// How the lists compare the cell texts of the column they sort by.
#include <string>
#include <string_view>

// What a column's texts are: words, numbers ("4200", "2.5 MB", "312k"), or
// dates written month-day-year ("07-04-1999").
enum class SortKeyKind { Text, Number, MonthDayYear };

// Negative, zero or positive as a sorts before, with or after b: letters A to
// Z fold to a to z, then bytes compare as unsigned values, so "abc" equals
// "ABC" and '_' comes before the letters.
int CompareSortText(std::string_view a, std::string_view b);

// -1, 0 or 1 as a is smaller than, equal to or larger than b.
int CompareSortNumbers(double a, double b);

// The number that strtod reads from the start of the text; 0 when the text
// does not begin with a number.
double NumberSortValue(std::string_view text);

// A month-day-year date as one number that orders by year, then month, then
// day; 0 for a text that is not such a date, so those come first.
double MonthDayYearSortValue(std::string_view text);

// The value a Number or MonthDayYear key holds for a cell's text.
double NumericSortValue(SortKeyKind kind, std::string_view text);

// The direction of a click on `column`: the reverse of the last sort when it
// is the column sorted last, else ascending.
bool NextSortAscending(int column, int lastSortColumn, bool lastSortAscending);
