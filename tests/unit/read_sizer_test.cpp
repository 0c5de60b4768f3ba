/*
 * Checks ReadSizer, which picks the next read size from how the last read went. It starts at 4
 * KiB, a quick full read doubles the size, a slow read halves it, and the size always stays
 * between 1 KiB and 64 KiB.
 */
#include "net/read_sizer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using std::chrono::microseconds;
using std::chrono::milliseconds;

TEST(ReadSizer, FollowsTheLinkWithinItsBounds) {
  const struct {
    const char* what;
    std::vector<std::pair<bool, microseconds>> reads;  // full?, time taken
    std::size_t expected;
  } cases[] = {
      {"starts small", {}, 4 * 1024},
      {"quick full reads double", {{true, milliseconds(1)}, {true, milliseconds(1)}}, 16 * 1024},
      {"never past 64 KiB", std::vector<std::pair<bool, microseconds>>(10, {true, milliseconds(1)}),
       64 * 1024},
      {"a short read says nothing of the link", {{false, milliseconds(1)}}, 4 * 1024},
      {"a full read between the limits keeps the size", {{true, milliseconds(20)}}, 4 * 1024},
      {"a slow read halves", {{true, milliseconds(60)}}, 2 * 1024},
      {"a slow short read halves too", {{false, milliseconds(60)}}, 2 * 1024},
      {"never below 1 KiB",
       std::vector<std::pair<bool, microseconds>>(10, {true, milliseconds(80)}), 1024},
  };
  for (const auto& c : cases) {
    ReadSizer sizer;
    for (const auto& [full, took] : c.reads) {
      const std::size_t asked = sizer.Next();
      // A read that is not full is simulated as returning half the size asked for.
      sizer.Took(asked, full ? asked : asked / 2, took);
    }
    EXPECT_EQ(sizer.Next(), c.expected) << c.what;
  }
}

}  // namespace
