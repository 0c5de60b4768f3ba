/*
 * Pins the exact wording of the download window's status texts: rate, progress, cut-short,
 * destination and retry lines. Each test feeds numbers to one formatting function and compares the
 * whole string.
 */
#include "download/download_texts.h"

#include <gtest/gtest.h>

namespace {

// A kilobyte here is a thousand bytes, and the rate truncates both times. For example, 2,999,999
// bytes is 2999 whole kb, and over 2 s that gives 1499. Zero or negative seconds give 0 kb/sec.
TEST(RateText, AveragesWholeKilobytesOverWholeSeconds) {
  const struct {
    std::uint64_t bytes;
    std::int64_t seconds;
    const char* text;
  } cases[] = {
      {5'000'000, 0, "0 kb/sec"},  // within the first second
      {250'000, 10, "25 kb/sec"},    {1'999, 1, "1 kb/sec"},
      {999, 1, "0 kb/sec"},          {999, 100, "0 kb/sec"},
      {2'999'999, 2, "1499 kb/sec"}, {1'000'000, -1, "0 kb/sec"},  // the clock went back
  };
  for (const auto& c : cases)
    EXPECT_EQ(RateText(c.bytes, c.seconds), c.text) << c.bytes << " bytes in " << c.seconds << " s";
}

TEST(ProgressText, TruncatesToWholeKilobytes) {
  EXPECT_EQ(ProgressText(1'536'000, 3'000'000), "1536k of 3000k bytes transfered.");
  // 999 of 1,999 bytes come out as 0k of 1k, because both values are truncated rather than
  // rounded.
  EXPECT_EQ(ProgressText(999, 1'999), "0k of 1k bytes transfered.");
  EXPECT_EQ(ProgressText(3'000'000, 3'000'000), "3000k of 3000k bytes transfered.");
  EXPECT_EQ(ProgressTextWithoutTotal(2'500'999), "2500k bytes transfered.");
}

TEST(CutShortText, SaysHowFarTheBodyCame) {
  EXPECT_EQ(CutShortText(150'000, 400'000), "Cut off at 150k of 400k bytes.");
  EXPECT_EQ(CutShortText(2'500'999), "Cut off at 2500k bytes.");
}

TEST(DownloadToText, ShowsTheLastThirtyCharactersAfterDots) {
  // The 45-character path keeps its last 30 characters, those from index 15 on, behind three dots,
  // for 33 in all.
  const std::string path45 = "C:\\Program Files\\Tunevolt\\Folders123\\download";
  ASSERT_EQ(path45.size(), 45u);
  EXPECT_EQ(DownloadToText(path45), "..." + path45.substr(15));
  EXPECT_EQ(DownloadToText(path45).size(), 33u);

  const std::string path20 = "C:\\Tunevolt\\download";
  ASSERT_EQ(path20.size(), 20u);
  // A path of 30 characters or fewer is kept whole but still gets the dots in front.
  EXPECT_EQ(DownloadToText(path20), "...C:\\Tunevolt\\download");
}

TEST(RetryingText, SaysWhyHowLongAndWhichRetry) {
  using std::chrono::milliseconds;
  const struct {
    RetryReason reason;
    unsigned long status;
    milliseconds wait;
    int retry;
    const char* text;
  } cases[] = {
      {RetryReason::ConnectionLost, 0, milliseconds(4000), 2,
       "Connection lost; retrying in 4 s (2 of 5)..."},
      {RetryReason::Stalled, 0, milliseconds(1000), 1,
       "Connection stalled; retrying in 1 s (1 of 5)..."},
      {RetryReason::ServerStatus, 503, milliseconds(16000), 5,
       "The server answered 503; retrying in 16 s (5 of 5)..."},
      {RetryReason::ConnectionLost, 0, milliseconds(300), 1,
       "Connection lost; retrying in 1 s (1 of 5)..."},  // rounded up, never "0 s"
      {RetryReason::ConnectionLost, 0, milliseconds(0), 1,
       "Connection lost; retrying in 0 s (1 of 5)..."},
  };
  // Waits round up to whole seconds, so 300 ms reads as 1 s while exactly 0 ms stays 0 s. The last
  // argument, 5, is the total shown after "of".
  for (const auto& c : cases)
    EXPECT_EQ(RetryingText(c.reason, c.status, c.wait, c.retry, 5), c.text);
  EXPECT_EQ(StalledText(milliseconds(30'000)), "Nothing came for 30 s.");
}

}  // namespace
