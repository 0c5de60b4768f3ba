#include "app/main_dialog_layout.h"

#include "layout_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(ResolveLayoutSize, FallsBackToTheWindowRectangleOnlyForZeroByZero) {
  struct {
    int cx, cy, right, bottom;
    LayoutSize expected;
    int dpi = 96;
  } cases[] = {
      {0, 0, 800, 480, {790, 455}},              // first layout, window at the origin
      {0, 0, -31840, -31976, {-31850, -32001}},  // minimised far off screen
      {784, 442, 800, 480, {784, 442}},          // an ordinary WM_SIZE
      {0, 442, 800, 480, {0, 442}},              // only both zero counts as "no size"
      {784, 0, 800, 480, {784, 0}},
      {0, 0, 1200, 720, {1185, 682}, 144},  // frame allowance 15 x 37.5, rounded up
      {0, 0, 1600, 960, {1580, 910}, 192},
      {1176, 663, 1200, 720, {1176, 663}, 144},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(LayoutFields(ResolveLayoutSize(c.cx, c.cy, c.right, c.bottom, c.dpi)),
              LayoutFields(c.expected))
        << c.cx << "x" << c.cy << " at " << c.dpi << " DPI";
  }
}

TEST(ComputeMainDialogLayout, PlacesTabPagesAndBannerFromTheClientSize) {
  const LayoutCase<MainDialogLayout> cases[] = {
      {784, 442, {5, 25, 777, 292, 777, 307, 0, 329, 784, 95}},
      {1016, 734, {5, 25, 1009, 584, 1009, 599, 0, 621, 1016, 95}},
      {100, 100, {5, 25, 93, -50, 93, -35, 0, -13, 100, 95}},  // not clamped here
  };
  ExpectLayouts(ComputeMainDialogLayout, 96, cases);
}

TEST(ComputeMainDialogLayout, ScalesItsPixelFiguresWithTheDpi) {
  // 784 x 442 at 96 DPI, scaled; halves round away from zero.
  const LayoutCase<MainDialogLayout> at144[] = {
      {1176, 663, {8, 38, 1165, 438, 1165, 460, 0, 493, 1176, 143}},
  };
  ExpectLayouts(ComputeMainDialogLayout, 144, at144);
  const LayoutCase<MainDialogLayout> at192[] = {
      {1568, 884, {10, 50, 1554, 584, 1554, 614, 0, 658, 1568, 190}},
  };
  ExpectLayouts(ComputeMainDialogLayout, 192, at192);

  ExpectScaledLayouts(ComputeMainDialogLayout, {{784, 442}, {1016, 734}});
}

}  // namespace
