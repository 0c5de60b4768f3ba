#include "search/search_page_layout.h"

SearchPageLayout ComputeSearchPageLayout(int w, int h) {
  SearchPageLayout layout{};
  layout.pageX = 5;
  layout.pageY = 30;
  layout.pageWidth = w - 20;
  layout.pageHeight = h - 50;
  layout.groupWidth = w - 20;
  layout.groupHeight = 60;
  layout.listWidth = w - 20;
  layout.listHeight = h - 170;
  layout.downloadButtonTop = h - 75;
  return layout;
}

ResultColumnWidths ComputeResultColumnWidths(int listWidth) {
  constexpr int kSizeWidth = 45;
  constexpr int kDateWidth = 70;
  // Half of what is left after the two fixed columns and some room for the
  // border and scroll bar, truncated toward zero.
  const int shared = static_cast<int>((listWidth - 135) * 0.5);
  return {shared, kSizeWidth, kDateWidth, shared};
}
