/*
 * Exercises SearchCache on a fixed clock. Answers are kept per exact query string until their
 * lifetime ends. A Clear advances the generation, so answers computed under an older generation
 * are refused. The byte budget evicts the least recently used entry first. Every time is passed in
 * as an offset from kStart, so no test depends on the real clock.
 */
#include "search_cache.h"

#include <gtest/gtest.h>

namespace {

using Clock = SearchCache::Clock;
using namespace std::chrono_literals;

// The clock's epoch; every time in these tests is measured from it.
const Clock::time_point kStart{};

TEST(SearchCache, GivesAnAnswerAgainUntilItsTimeIsUp) {
  SearchCache cache(1 << 20, 5s);
  cache.Keep("blue", "2\nrows\n", cache.Generation(), kStart);
  EXPECT_EQ(cache.Find("blue", kStart + 4s), "2\nrows\n");
  // Lookups match the query exactly, so a change of case misses.
  EXPECT_EQ(cache.Find("Blue", kStart + 4s), std::nullopt);
  // At exactly 5 seconds the entry has already expired, so its lifetime ends before the full 5 s
  // mark.
  EXPECT_EQ(cache.Find("blue", kStart + 5s), std::nullopt);
  // Gone for good, not only hidden.
  EXPECT_EQ(cache.Find("blue", kStart + 1s), std::nullopt);
}

TEST(SearchCache, AClearAndAnAnswerFromBeforeIt) {
  SearchCache cache(1 << 20, 5s);
  cache.Keep("blue", "old", cache.Generation(), kStart);
  const auto before = cache.Generation();
  cache.Clear();
  EXPECT_EQ(cache.Find("blue", kStart), std::nullopt);
  // A search that began before the index changed answered from the old one.
  cache.Keep("blue", "old", before, kStart);
  EXPECT_EQ(cache.Find("blue", kStart), std::nullopt);
  cache.Keep("blue", "new", cache.Generation(), kStart);
  EXPECT_EQ(cache.Find("blue", kStart), "new");
}

TEST(SearchCache, StaysWithinItsBytesLeastRecentlyUsedOutFirst) {
  const std::string answer(1000, 'x');
  // The budget fits exactly ten entries at the largest cost, so keeping an eleventh forces one
  // eviction.
  const auto cost = SearchCache::CostOf("q10", answer);  // the longest of them
  SearchCache cache(10 * cost, 5s);
  for (int i = 0; i < 10; ++i)
    cache.Keep("q" + std::to_string(i), answer, cache.Generation(), kStart);
  EXPECT_TRUE(cache.Find("q0", kStart));  // used: now the most recent
  // q0 was just found, so q1 is now the least recently used entry and is the one evicted.
  cache.Keep("q10", answer, cache.Generation(), kStart);
  EXPECT_TRUE(cache.Find("q0", kStart));
  EXPECT_FALSE(cache.Find("q1", kStart));
  for (int i = 2; i <= 10; ++i) EXPECT_TRUE(cache.Find("q" + std::to_string(i), kStart)) << i;

  // Kept again under the same query: replaced, not counted twice.
  for (int round = 0; round < 20; ++round) cache.Keep("q5", answer, cache.Generation(), kStart);
  for (int i = 2; i <= 10; ++i) EXPECT_TRUE(cache.Find("q" + std::to_string(i), kStart)) << i;
}

TEST(SearchCache, KeepsNothingTooLargeOrWithoutRoom) {
  SearchCache cache(8000, 5s);
  // A 2000-byte answer is not kept under an 8000-byte budget, and a zero budget keeps nothing at
  // all.
  cache.Keep("huge", std::string(2000, 'x'), cache.Generation(), kStart);
  EXPECT_FALSE(cache.Find("huge", kStart));
  SearchCache none(0, 5s);
  none.Keep("blue", "2\n", none.Generation(), kStart);
  EXPECT_FALSE(none.Find("blue", kStart));
}

}  // namespace
