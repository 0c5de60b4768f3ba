#include "app/main_dialog_layout.h"

#include "layout_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolveLayoutSize, FallsBackToTheWindowRectangleOnlyForZeroByZero) {
  struct {
    int cx, cy, right, bottom;
    LayoutSize expected;
  } cases[] = {
      {0, 0, 800, 480, {790, 455}},              // first layout, window at the origin
      {0, 0, -31840, -31976, {-31850, -32001}},  // minimised far off screen
      {784, 442, 800, 480, {784, 442}},          // an ordinary WM_SIZE
      {0, 442, 800, 480, {0, 442}},              // only both zero counts as "no size"
      {784, 0, 800, 480, {784, 0}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutFields(ResolveLayoutSize(c.cx, c.cy, c.right, c.bottom)),
              LayoutFields(c.expected))
        << c.cx << "x" << c.cy;
  }
}

TEST(ComputeMainDialogLayout, PlacesTabPagesAndBannerFromTheClientSize) {
  const LayoutCase<MainDialogLayout> cases[] = {
      {784, 442, {5, 25, 777, 292, 777, 307, 0, 329, 784, 95}},
      {1016, 734, {5, 25, 1009, 584, 1009, 599, 0, 621, 1016, 95}},
      {100, 100, {5, 25, 93, -50, 93, -35, 0, -13, 100, 95}},  // not clamped here
  };
  ExpectLayouts(ComputeMainDialogLayout, cases);
}

}  // namespace
