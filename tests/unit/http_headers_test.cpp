/*
 * Checks three header readers: ParseContentRange for the range of a 206 response, ParseRetryAfter
 * for a wait in whole seconds, and ResumeValidator for the value to send in If-Range.
 */
#include "net/http_headers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// A range is accepted only when first <= last < total, with numbers up to the full 64-bit range,
// optional surrounding blanks and any case of "bytes". A total of * means the total is unknown,
// and every other form gives nullopt.
TEST(ParseContentRange, ReadsTheRangeAndTotalOfA206) {
  const struct {
    const char* text;
    std::optional<ContentRange> range;
  } cases[] = {
      {"bytes 100-199/1000", ContentRange{100, 199, 1000}},
      {"bytes 0-0/1", ContentRange{0, 0, 1}},
      {"  BYTES 5000000-19999999/20000000 ", ContentRange{5'000'000, 19'999'999, 20'000'000}},
      {"bytes 100-199/*", ContentRange{100, 199, std::nullopt}},
      {"bytes 18446744073709551614-18446744073709551614/18446744073709551615",
       ContentRange{18446744073709551614ULL, 18446744073709551614ULL, 18446744073709551615ULL}},
      {"bytes */1000", std::nullopt},  // the unsatisfied form says nothing held
      {"bytes 200-100/1000", std::nullopt},
      {"bytes 100-1000/1000", std::nullopt},  // past the end
      {"items 0-1/2", std::nullopt},
      {"bytes 100-/1000", std::nullopt},
      {"bytes -5-9/10", std::nullopt},
      {"bytes 1-2", std::nullopt},
      {"bytes 1/2-3", std::nullopt},
      {"bytes 0-1/18446744073709551616", std::nullopt},  // one past the largest number
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseContentRange(c.text), c.range) << c.text;
}

// Only a plain non-negative integer is accepted, with surrounding spaces allowed; an HTTP date, a
// sign, a fraction or a value too large gives nullopt.
TEST(ParseRetryAfter, TakesSecondsOnly) {
  using std::chrono::seconds;
  const struct {
    const char* text;
    std::optional<seconds> wait;
  } cases[] = {
      {"120", seconds(120)},
      {" 0 ", seconds(0)},
      {"Wed, 21 Oct 2015 07:28:00 GMT", std::nullopt},
      {"-1", std::nullopt},
      {"1.5", std::nullopt},
      {"", std::nullopt},
      {"99999999999999999999999", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseRetryAfter(c.text), c.wait) << c.text;
}

// A strong tag wins after trimming. A weak tag, W/ in either case, falls back to Last-Modified,
// and blank values count as absent.
TEST(ResumeValidator, PrefersAStrongETagThenTheDate) {
  const std::optional<std::string> none;
  const std::string date = "Tue, 15 Nov 1994 12:45:26 GMT";
  const struct {
    std::optional<std::string> etag, lastModified, validator;
  } cases[] = {
      {"\"abc\"", date, "\"abc\""},
      {" \"abc\" ", none, "\"abc\""},
      {"W/\"abc\"", date, date},  // a weak tag may not go in If-Range
      {"w/\"abc\"", none, none},
      {none, date, date},
      {"", " ", none},
      {none, none, none},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ResumeValidator(c.etag, c.lastModified), c.validator)
        << c.etag.value_or("(none)") << " / " << c.lastModified.value_or("(none)");
}

}  // namespace
