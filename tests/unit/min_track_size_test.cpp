#include "app/min_track_size.h"

#include <gtest/gtest.h>

namespace {

TEST(MinTrackWidthForScreen, StepsDownWithTheScreenWidth) {
  struct {
    int screenWidth, minWidth;
  } cases[] = {
      {1920, 800}, {1024, 800},  // 1024 and up
      {1023, 740}, {800, 740},   // 800 to 1023
      {799, 620},  {640, 620},   // below 800
      {0, 620},                  // no display context
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinTrackWidthForScreen(c.screenWidth), c.minWidth) << c.screenWidth;
  }
}

TEST(MinTrackHeight, Is480) { EXPECT_EQ(kMinTrackHeight, 480); }

}  // namespace
