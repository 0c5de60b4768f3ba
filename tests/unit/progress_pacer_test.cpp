/*
 * Checks ProgressPacer, which decides when a download's byte count should be reported: when new
 * bytes have arrived at least 100 ms after the last report, or at once when the count reaches the
 * known total.
 */
#include "download/progress_pacer.h"

#include <gtest/gtest.h>

namespace {

using std::chrono::milliseconds;

TEST(ProgressPacer, ReportsOncePerIntervalAndAlwaysTheLastBytes) {
  const auto t0 = ProgressPacer::Clock::time_point{};
  ProgressPacer pacer(t0);
  const std::optional<std::uint64_t> total = 100'000;

  EXPECT_FALSE(pacer.IsDue(1'000, total, t0 + milliseconds(99)));
  EXPECT_TRUE(pacer.IsDue(1'000, total, t0 + milliseconds(100)));
  pacer.Reported(1'000, t0 + milliseconds(100));

  // Nothing new read: nothing to report, however long it took.
  EXPECT_FALSE(pacer.IsDue(1'000, total, t0 + milliseconds(900)));
  // Only 50 ms have passed since the report at 100 ms, so new bytes alone are not enough.
  EXPECT_FALSE(pacer.IsDue(50'000, total, t0 + milliseconds(150)));
  // The body's last bytes go out at once.
  EXPECT_TRUE(pacer.IsDue(100'000, total, t0 + milliseconds(101)));

  // HasUnreported compares the count with the bytes last passed to Reported.
  EXPECT_TRUE(pacer.HasUnreported(50'000));
  EXPECT_FALSE(pacer.HasUnreported(1'000));
}

TEST(ProgressPacer, WithoutALengthOnlyTheIntervalCounts) {
  const auto t0 = ProgressPacer::Clock::time_point{};
  ProgressPacer pacer(t0);
  EXPECT_FALSE(pacer.IsDue(100'000, std::nullopt, t0 + milliseconds(50)));
  EXPECT_TRUE(pacer.HasUnreported(100'000));
  EXPECT_TRUE(pacer.IsDue(100'000, std::nullopt, t0 + milliseconds(100)));
}

}  // namespace
