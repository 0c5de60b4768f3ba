#include "search/search_page_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(ComputeSearchPageLayout, SizesThePageAndItsControlsFromTheGivenSpace) {
  struct {
    int w, h;
    SearchPageLayout expected;
  } cases[] = {
      {600, 400, {5, 30, 580, 350, 580, 60, 580, 230, 325}},
      {777, 307, {5, 30, 757, 257, 757, 60, 757, 137, 232}},
      {1009, 599, {5, 30, 989, 549, 989, 60, 989, 429, 524}},
  };
  for (const auto& c : cases) {
    const SearchPageLayout l = ComputeSearchPageLayout(c.w, c.h);
    const SearchPageLayout& e = c.expected;
    EXPECT_EQ(l.pageX, e.pageX);
    EXPECT_EQ(l.pageY, e.pageY);
    EXPECT_EQ(l.pageWidth, e.pageWidth) << c.w;
    EXPECT_EQ(l.pageHeight, e.pageHeight) << c.h;
    EXPECT_EQ(l.groupWidth, e.groupWidth) << c.w;
    EXPECT_EQ(l.groupHeight, e.groupHeight);
    EXPECT_EQ(l.listWidth, e.listWidth) << c.w;
    EXPECT_EQ(l.listHeight, e.listHeight) << c.h;
    EXPECT_EQ(l.downloadButtonTop, e.downloadButtonTop) << c.h;
  }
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
