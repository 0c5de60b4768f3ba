#include "download/transfer_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

TEST(IsRetriedStatus, RetriesOnlyWhatMayPass) {
  for (unsigned long status : {500ul, 502ul, 503ul, 504ul, 599ul, 408ul, 429ul})
    EXPECT_TRUE(IsRetriedStatus(status)) << status;
  for (unsigned long status :
       {200ul, 206ul, 301ul, 400ul, 403ul, 404ul, 410ul, 416ul, 499ul, 600ul})
    EXPECT_FALSE(IsRetriedStatus(status)) << status;
}

TEST(RetryWait, DoublesFromTheFirstWaitForFiveRetries) {
  const TransferTimings timings;
  std::vector<milliseconds> waits;
  for (int done = 0;; ++done) {
    const auto wait = RetryWait(timings, done, std::nullopt);
    if (!wait) break;
    waits.push_back(*wait);
  }
  EXPECT_EQ(waits, (std::vector<milliseconds>{seconds(1), seconds(2), seconds(4), seconds(8),
                                              seconds(16)}));
  EXPECT_EQ(RetryWait(timings, -1, std::nullopt), std::nullopt);
}

TEST(RetryWait, HonoursRetryAfterUpToTheLongest) {
  TransferTimings timings;
  EXPECT_EQ(RetryWait(timings, 0, seconds(7)), seconds(7));
  EXPECT_EQ(RetryWait(timings, 3, seconds(0)), seconds(0));
  EXPECT_EQ(RetryWait(timings, 0, seconds(3600)), seconds(60));
  // Never past the last retry, whatever the server asks.
  EXPECT_EQ(RetryWait(timings, 5, seconds(1)), std::nullopt);

  timings.firstRetryWait = milliseconds(10);
  timings.longestRetryAfter = milliseconds(50);
  timings.maxRetries = 2;
  EXPECT_EQ(RetryWait(timings, 1, std::nullopt), milliseconds(20));
  EXPECT_EQ(RetryWait(timings, 1, seconds(1)), milliseconds(50));
  EXPECT_EQ(RetryWait(timings, 2, std::nullopt), std::nullopt);
}

TEST(UseOfAnswer, AppendsOnlyTheMissingBytesOfTheSameFile) {
  const std::uint64_t have = 5'000'000, total = 20'000'000;
  const struct {
    const char* what;
    unsigned long status;
    std::uint64_t have;
    std::optional<ContentRange> range;
    AnswerUse use;
  } cases[] = {
      {"the rest", 206, have, ContentRange{have, total - 1, total}, AnswerUse::Append},
      {"less than the rest", 206, have, ContentRange{have, have + 9, total}, AnswerUse::Append},
      {"ranges ignored or file changed", 200, have, std::nullopt, AnswerUse::Whole},
      {"a whole file asked for", 200, 0, std::nullopt, AnswerUse::Whole},
      {"starts early", 206, have, ContentRange{have - 1, total - 1, total}, AnswerUse::StartOver},
      {"starts late", 206, have, ContentRange{have + 1, total - 1, total}, AnswerUse::StartOver},
      {"another total", 206, have, ContentRange{have, total, total + 1}, AnswerUse::StartOver},
      {"no total", 206, have, ContentRange{have, total - 1, std::nullopt}, AnswerUse::StartOver},
      {"no range", 206, have, std::nullopt, AnswerUse::StartOver},
      {"not satisfiable", 416, have, std::nullopt, AnswerUse::StartOver},
      {"gone", 404, have, std::nullopt, AnswerUse::Status},
      {"busy", 503, have, std::nullopt, AnswerUse::Status},
      {"a range never asked for", 206, 0, ContentRange{0, 9, 10}, AnswerUse::Status},
      {"not found", 404, 0, std::nullopt, AnswerUse::Status},
  };
  for (const auto& c : cases)
    EXPECT_EQ(UseOfAnswer(c.status, c.have, total, c.range), c.use) << c.what;
}

}  // namespace
