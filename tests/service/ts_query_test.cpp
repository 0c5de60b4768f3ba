#include "pg_library_index.h"

#include <gtest/gtest.h>

namespace {

// What users type becomes quoted lexemes only: no tsquery operator,
// weight or prefix mark of theirs survives outside the quotes.
TEST(TsQueryText, QuotesEveryWordAndMakesTheLastAPrefix) {
  const struct {
    std::string query;
    std::string text;
  } cases[] = {
      {"", ""},
      {" \t ", ""},
      {"blue", "'blue':*"},
      {"blue  sky", "'blue' & 'sky':*"},
      {"it's", "'it''s':*"},
      {"back\\slash", "'back\\\\slash':*"},
      {"a & b | !c", "'a' & '&' & 'b' & '|' & '!c':*"},
      {"blue:* sky:A", "'blue:*' & 'sky:A':*"},
      {"(blue <-> sky)", "'(blue' & '<->' & 'sky)':*"},
      {std::string("blue\0sky", 8), "'blue' & 'sky':*"},
      {"\x7F"
       "caf\xC3\xA9\n",
       "'caf\xC3\xA9':*"},
  };
  for (const auto& c : cases) EXPECT_EQ(TsQueryText(c.query), c.text) << c.query;
}

}  // namespace
