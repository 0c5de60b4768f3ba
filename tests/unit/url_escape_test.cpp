#include "net/url_escape.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

struct EscapeCase {
  std::string text;
  std::string escaped;
};

TEST(CanonicalizeUrlText, EscapesEverythingOutsideTheUnreservedSet) {
  const EscapeCase cases[] = {
      {"", ""},
      {"two words", "two%20words"},
      {"rock & roll = 100% #1", "rock%20%26%20roll%20%3D%20100%25%20%231"},
      {"AZaz09-._~", "AZaz09-._~"},
      {"a/b?c+d", "a%2Fb%3Fc%2Bd"},
      {"\x7F\x80\xFF", "%7F%80%FF"},
      {"caf\xC3\xA9", "caf%C3%A9"},
      {"%20", "%2520"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CanonicalizeUrlText(c.text), c.escaped) << "text: " << c.text;
  }
}

TEST(CanonicalizeUrlText, EscapesEveryControlByte) {
  for (int b = 0; b < 0x20; ++b) {
    char expected[4];
    std::snprintf(expected, sizeof expected, "%%%02X", b);
    EXPECT_EQ(CanonicalizeUrlText(std::string(1, static_cast<char>(b))), expected) << b;
  }
}

}  // namespace
