#include "fault.h"
#include "fault_arguments.h"
#include "file_answer.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(FileFault, ParsesEachKindWithItsArguments) {
  const auto nolength = ParseFaultArguments({{"kind", "nolength"}});
  ASSERT_TRUE(nolength.fault) << nolength.error;
  EXPECT_EQ(nolength.fault->kind, FaultKind::NoLength);

  const auto trickle = ParseFaultArguments({{"kind", "trickle"}, {"bytes", "4096"}, {"ms", "50"}});
  ASSERT_TRUE(trickle.fault) << trickle.error;
  EXPECT_EQ(trickle.fault->kind, FaultKind::Trickle);
  EXPECT_EQ(trickle.fault->bytes, 4096u);
  EXPECT_EQ(trickle.fault->intervalMs, 50);

  const auto drop = ParseFaultArguments({{"kind", "dropafter"}, {"bytes", "0"}});
  ASSERT_TRUE(drop.fault) << drop.error;
  EXPECT_EQ(drop.fault->kind, FaultKind::DropAfter);
  EXPECT_EQ(drop.fault->bytes, 0u);

  const auto redirect =
      ParseFaultArguments({{"kind", "redirect"}, {"location", "http://other.example/b.mp3"}});
  ASSERT_TRUE(redirect.fault) << redirect.error;
  EXPECT_EQ(redirect.fault->kind, FaultKind::Redirect);
  EXPECT_EQ(redirect.fault->status, 302);
  EXPECT_EQ(redirect.fault->location, "http://other.example/b.mp3");

  EXPECT_TRUE(IsFileFault(*nolength.fault));
  EXPECT_TRUE(IsFileFault(*trickle.fault));
  EXPECT_TRUE(IsFileFault(*drop.fault));
  EXPECT_FALSE(IsFileFault(*redirect.fault));
}

TEST(FileFault, RefusesMissingOrBadArguments) {
  const std::map<std::string, std::string> bad[] = {
      {{"kind", "trickle"}, {"bytes", "10"}},
      {{"kind", "trickle"}, {"ms", "10"}},
      {{"kind", "trickle"}, {"bytes", "0"}, {"ms", "10"}},
      {{"kind", "trickle"}, {"bytes", "10"}, {"ms", "-1"}},
      {{"kind", "trickle"}, {"bytes", "10"}, {"ms", "60001"}},
      {{"kind", "dropafter"}},
      {{"kind", "dropafter"}, {"bytes", "-5"}},
      {{"kind", "dropafter"}, {"bytes", "12k"}},
      {{"kind", "redirect"}},
      {{"kind", "redirect"}, {"location", "/relative.mp3"}},
      {{"kind", "redirect"}, {"location", "ftp://h/a.mp3"}},
      {{"kind", "redirect"}, {"location", "http://h/a\r\nX-Injected: 1"}},
  };
  for (const auto& arguments : bad) {
    const auto result = ParseFaultArguments(arguments);
    EXPECT_FALSE(result.fault) << result.error;
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(FileAnswer, RangesValidatorsAndConditionsDecideTheStatusAndTheBytes) {
  const FileValidators file{1000, 1700000000, FileEtag(1700000000, 1000)};
  const auto date = HttpDate(file.modified);
  const auto earlier = HttpDate(file.modified - 1);
  const struct {
    Conditions conditions;
    FileStatus status;
    std::uint64_t first, length;
  } cases[] = {
      {{}, FileStatus::Ok, 0, 1000},
      {{"", "", "", "bytes=0-99"}, FileStatus::PartialContent, 0, 100},
      {{"", "", "", "bytes=990-"}, FileStatus::PartialContent, 990, 10},
      {{"", "", "", "bytes=900-5000"}, FileStatus::PartialContent, 900, 100},
      {{"", "", "", "bytes=-10"}, FileStatus::PartialContent, 990, 10},
      {{"", "", "", "bytes=-5000"}, FileStatus::PartialContent, 0, 1000},
      {{"", "", "", "bytes=1000-"}, FileStatus::RangeNotSatisfiable, 0, 0},
      {{"", "", "", "bytes=18446744073709551615-"}, FileStatus::RangeNotSatisfiable, 0, 0},
      {{"", "", "", "bytes=-0"}, FileStatus::RangeNotSatisfiable, 0, 0},
      // Several ranges, other units and bad syntax: the whole file.
      {{"", "", "", "bytes=0-1,5-6"}, FileStatus::Ok, 0, 1000},
      {{"", "", "", "items=0-1"}, FileStatus::Ok, 0, 1000},
      {{"", "", "", "bytes=5-1"}, FileStatus::Ok, 0, 1000},
      {{"", "", "", "bytes=x-"}, FileStatus::Ok, 0, 1000},
      // Validators.
      {{file.etag, "", "", ""}, FileStatus::NotModified, 0, 0},
      {{"\"other\", W/" + file.etag, "", "", ""}, FileStatus::NotModified, 0, 0},
      {{"*", "", "", ""}, FileStatus::NotModified, 0, 0},
      {{"\"other\"", date, "", ""}, FileStatus::Ok, 0, 1000},  // If-None-Match wins
      {{"", date, "", ""}, FileStatus::NotModified, 0, 0},
      {{"", earlier, "", ""}, FileStatus::Ok, 0, 1000},
      {{"", "not a date", "", ""}, FileStatus::Ok, 0, 1000},
      // If-Range: the part only while the file is the same.
      {{"", "", file.etag, "bytes=10-19"}, FileStatus::PartialContent, 10, 10},
      {{"", "", date, "bytes=10-19"}, FileStatus::PartialContent, 10, 10},
      {{"", "", "\"old\"", "bytes=10-19"}, FileStatus::Ok, 0, 1000},
      {{"", "", "W/" + file.etag, "bytes=10-19"}, FileStatus::Ok, 0, 1000},
      {{"", "", earlier, "bytes=10-19"}, FileStatus::Ok, 0, 1000},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.conditions.ifNoneMatch + "|" + c.conditions.ifModifiedSince + "|" +
                 c.conditions.ifRange + "|" + c.conditions.range);
    const auto decision = DecideFileAnswer(c.conditions, file);
    EXPECT_EQ(decision.status, c.status);
    if (c.status == FileStatus::Ok || c.status == FileStatus::PartialContent) {
      EXPECT_EQ(decision.range.first, c.first);
      EXPECT_EQ(decision.range.length, c.length);
    }
  }
  EXPECT_EQ(DecideFileAnswer({"", "", "", "bytes=0-"}, {0, 1, FileEtag(1, 0)}).status,
            FileStatus::RangeNotSatisfiable);
  EXPECT_EQ(ParseHttpDate(HttpDate(1700000000)), std::time_t{1700000000});
  EXPECT_EQ(HttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
}

}  // namespace
