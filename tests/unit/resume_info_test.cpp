#include "download/resume_info.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ResumeInfo, ReadsBackWhatItWrote) {
  const ResumeInfo infos[] = {
      {"http://files.example/a%20b.mp3?x=1", "\"etag-1\"", 20'000'000},
      {"http://h/x", "Tue, 15 Nov 1994 12:45:26 GMT", 0},
      {"http://h/x", "W", 18446744073709551615ULL},
  };
  for (const ResumeInfo& info : infos) {
    const auto text = FormatResumeInfo(info);
    ASSERT_TRUE(text) << info.url;
    EXPECT_EQ(ParseResumeInfo(*text), info) << *text;
  }
}

TEST(ResumeInfo, RefusesWhatCannotBeReadBack) {
  EXPECT_EQ(FormatResumeInfo({"http://h/x\n", "\"e\"", 1}), std::nullopt);
  EXPECT_EQ(FormatResumeInfo({"http://h/x", "\"e\r\"", 1}), std::nullopt);
  EXPECT_EQ(FormatResumeInfo({"http://h/x", "", 1}), std::nullopt);

  const std::string good = *FormatResumeInfo({"http://h/x", "\"e\"", 10});
  const std::string broken[] = {
      "",
      good.substr(0, good.size() - 1),  // cut off before its last line ended
      good.substr(0, good.size() - 3),
      good + "more\n",
      "tunevolt partial download 2\nhttp://h/x\n\"e\"\n10\n",
      "tunevolt partial download 1\nhttp://h/x\n\"e\"\nten\n",
      "tunevolt partial download 1\nhttp://h/x\n\"e\"\n 10\n",
      "tunevolt partial download 1\n\n\"e\"\n10\n",
      // A byte that would end the header it goes back into.
      "tunevolt partial download 1\nhttp://h/x\n\"e\"\rRange: bytes=0-\n10\n",
      "tunevolt partial download 1\nhttp://h/x\t\n\"e\"\n10\n",
  };
  for (const std::string& text : broken) EXPECT_EQ(ParseResumeInfo(text), std::nullopt) << text;
}

}  // namespace
