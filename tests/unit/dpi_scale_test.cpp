/*
 * Checks win::ScaleForDpi against a table of values and DPIs, where 96 DPI leaves a value
 * unchanged and any result ending in exactly .5 moves away from zero.
 */
#include "win/dpi_scale.h"

#include <gtest/gtest.h>

namespace {

TEST(ScaleForDpi, RoundsToTheNearestPixelWithHalvesAwayFromZero) {
  struct {
    int value, dpi, expected;
  } cases[] = {
      {7, 96, 7},      {-7, 96, -7},      {0, 144, 0},  // 100 % changes nothing
      {7, 144, 11},    {-7, 144, -11},                  // 10.5, both signs alike
      {5, 144, 8},     {113, 144, 170},                 // 7.5 and 169.5
      {95, 120, 119},  {25, 120, 31},                   // 118.75 and 31.25
      {100, 192, 200}, {-135, 192, -270}, {1, 144, 2},  // 1.5
      {1, 120, 1},     {480, 288, 1440},
  };
  // Each failure names the value and the DPI, so the failing row is easy to find.
  for (const auto& c : cases)
    EXPECT_EQ(win::ScaleForDpi(c.value, c.dpi), c.expected) << c.value << " at " << c.dpi;
}

}  // namespace
