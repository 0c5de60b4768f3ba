#include "update/version_number.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

TEST(ReadVersionNumber, ReadsAsAtoiDoes) {
  struct {
    std::string text;
    int number;
  } cases[] = {
      {"101", 101},
      {" 150 and words", 150},
      {"\t\n\v\f\r 7", 7},
      {"100\n", 100},
      {"+42", 42},
      {"-5", -5},
      {"0", 0},
      {"", 0},
      {"letters only", 0},
      {"v101", 0},
      {"+", 0},
      {"- 3", 0},
      {"12.9", 12},
      {std::string("3\0"
                   "99",
                   4),
       3},
      {"2147483647", INT_MAX},
      {"2147483648", INT_MAX},
      {"99999999999999999999999", INT_MAX},
      {"-2147483648", INT_MIN},
      {"-99999999999999999999999", INT_MIN},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ReadVersionNumber(c.text), c.number) << '"' << c.text << '"';
}

TEST(IsNewerThanInstalled, OnlyAboveTheInstalledVersion) {
  EXPECT_TRUE(IsNewerThanInstalled(101));
  EXPECT_TRUE(IsNewerThanInstalled(INT_MAX));
  EXPECT_FALSE(IsNewerThanInstalled(100));
  EXPECT_FALSE(IsNewerThanInstalled(0));
  EXPECT_FALSE(IsNewerThanInstalled(INT_MIN));
}

TEST(NewVersionMessage, NamesTheHomeSite) {
  EXPECT_EQ(NewVersionMessage(),
            std::string("There is a new version of Tunevolt available...Would you like to visit ") +
                TUNEVOLT_HOME_HOST +
                " now?  You can see a list of new features and optionally download the free "
                "upgrade.");
}

}  // namespace
