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
  ExpectLayouts(ComputeSearchPageLayout, cases);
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
    const ResultColumnWidths widths = ComputeResultColumnWidths(c.listWidth);
    EXPECT_EQ(widths.title, c.shared) << c.listWidth;
    EXPECT_EQ(widths.url, c.shared) << c.listWidth;
    EXPECT_EQ(widths.size, 45);
    EXPECT_EQ(widths.date, 70);
  }
}

}  // namespace
