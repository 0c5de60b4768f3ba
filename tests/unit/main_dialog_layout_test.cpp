#include "app/main_dialog_layout.h"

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
    const LayoutSize size = ResolveLayoutSize(c.cx, c.cy, c.right, c.bottom);
    EXPECT_EQ(size.cx, c.expected.cx) << c.cx << "x" << c.cy;
    EXPECT_EQ(size.cy, c.expected.cy) << c.cx << "x" << c.cy;
  }
}

TEST(ComputeMainDialogLayout, PlacesTabPagesAndBannerFromTheClientSize) {
  struct {
    int cx, cy;
    MainDialogLayout expected;
  } cases[] = {
      {784, 442, {5, 25, 777, 292, 777, 307, 0, 329, 784, 95}},
      {1016, 734, {5, 25, 1009, 584, 1009, 599, 0, 621, 1016, 95}},
      {100, 100, {5, 25, 93, -50, 93, -35, 0, -13, 100, 95}},  // not clamped here
  };
  for (const auto& c : cases) {
    const MainDialogLayout l = ComputeMainDialogLayout(c.cx, c.cy);
    const MainDialogLayout& e = c.expected;
    EXPECT_EQ(l.tabX, e.tabX);
    EXPECT_EQ(l.tabY, e.tabY);
    EXPECT_EQ(l.tabWidth, e.tabWidth) << c.cx;
    EXPECT_EQ(l.tabHeight, e.tabHeight) << c.cy;
    EXPECT_EQ(l.pageWidth, e.pageWidth) << c.cx;
    EXPECT_EQ(l.pageHeight, e.pageHeight) << c.cy;
    EXPECT_EQ(l.bannerX, e.bannerX);
    EXPECT_EQ(l.bannerY, e.bannerY) << c.cy;
    EXPECT_EQ(l.bannerWidth, e.bannerWidth) << c.cx;
    EXPECT_EQ(l.bannerHeight, e.bannerHeight);
  }
}

}  // namespace
