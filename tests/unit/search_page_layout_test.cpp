#include "search/search_page_layout.h"

#include "layout_fields.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputeSearchPageLayout, SizesThePageAndItsControlsFromTheGivenSpace) {
  const LayoutCase<SearchPageLayout> cases[] = {
      {600, 400, {5, 30, 580, 350, 580, 60, 580, 230, 325}},
      {777, 307, {5, 30, 757, 257, 757, 60, 757, 137, 232}},
      {1009, 599, {5, 30, 989, 549, 989, 60, 989, 429, 524}},
  };
  ExpectLayouts(ComputeSearchPageLayout, 96, cases);
}

TEST(ComputeSearchPageLayout, ScalesItsPixelFiguresWithTheDpi) {
  const LayoutCase<SearchPageLayout> at144[] = {
      {1165, 460, {8, 45, 1135, 385, 1135, 90, 1135, 205, 347}},
  };
  ExpectLayouts(ComputeSearchPageLayout, 144, at144);
  const LayoutCase<SearchPageLayout> at192[] = {
      {1554, 614, {10, 60, 1514, 514, 1514, 120, 1514, 274, 464}},
  };
  ExpectLayouts(ComputeSearchPageLayout, 192, at192);

  ExpectScaledLayouts(ComputeSearchPageLayout, {{777, 307}, {1009, 599}});
}

TEST(ComputeResultColumnWidths, SplitsWhatTheFixedColumnsLeaveTruncatingTowardZero) {
  struct {
    int listWidth, shared;
  } cases[] = {
      {580, 222},                                  // 222.5
      {581, 223}, {757, 311}, {135, 0}, {136, 0},  // 0.5
      {130, -2},                                   // -2.5 truncates toward zero, not down
      {0, -67},                                    // -67.5
  };
  for (const auto& c : cases) {
    const ResultColumnWidths widths = ComputeResultColumnWidths(c.listWidth, 96);
    EXPECT_EQ(widths.title, c.shared) << c.listWidth;
    EXPECT_EQ(widths.url, c.shared) << c.listWidth;
    EXPECT_EQ(widths.size, 45);
    EXPECT_EQ(widths.date, 70);
  }
}

TEST(ComputeResultColumnWidths, ScalesTheFixedColumnsAndTheAllowanceWithTheDpi) {
  struct {
    int listWidth, dpi;
    ResultColumnWidths expected;
  } cases[] = {
      {1135, 144, {466, 68, 105, 466}},  // (1135 - 203) / 2; 67.5 and 202.5 round up
      {1136, 144, {466, 68, 105, 466}},  // 466.5
      {1514, 192, {622, 90, 140, 622}},  // (1514 - 270) / 2
      {580, 96, {222, 45, 70, 222}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LayoutFields(ComputeResultColumnWidths(c.listWidth, c.dpi)), LayoutFields(c.expected))
        << c.listWidth << " at " << c.dpi << " DPI";
}

}  // namespace
