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
    EXPECT_EQ(MinTrackWidthForScreen(c.screenWidth, 96), c.minWidth) << c.screenWidth;
  }
}

// The bands' edges scale too, so a window keeps fitting the screen that it
// would fit at 100 %.
TEST(MinTrackWidthForScreen, ScalesBandsAndWidthsWithTheDpi) {
  struct {
    int screenWidth, dpi, minWidth;
  } cases[] = {
      {1536, 144, 1200}, {1535, 144, 1110},  // 1024 at 96 is 1536 at 144
      {1200, 144, 1110}, {1199, 144, 930},   // 800 is 1200
      {1024, 144, 930},                      // 1024 pixels are 683 at 96
      {2048, 192, 1600}, {2047, 192, 1480}, {2046, 192, 1480}, {1600, 192, 1480},
      {1598, 192, 1240}, {3840, 192, 1600}, {0, 192, 1240},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MinTrackWidthForScreen(c.screenWidth, c.dpi), c.minWidth)
        << c.screenWidth << " at " << c.dpi << " DPI";
  }
}

TEST(MinTrackHeight, Is480) { EXPECT_EQ(kMinTrackHeight, 480); }

TEST(MinTrackHeight, ScalesWithTheDpi) {
  const struct { int dpi, height; } cases[] = {{96, 480}, {120, 600}, {144, 720}, {192, 960}};
  for (const auto& c : cases) EXPECT_EQ(MinTrackHeight(c.dpi), c.height) << c.dpi;
}

}  // namespace
