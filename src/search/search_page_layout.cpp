#include "search/search_page_layout.h"

#include "win/dpi_scale.h"

using win::ScaleForDpi;

SearchPageLayout ComputeSearchPageLayout(int w, int h, int dpi) {
  SearchPageLayout layout{};
  layout.pageX = ScaleForDpi(5, dpi);
  layout.pageY = ScaleForDpi(30, dpi);
  layout.pageWidth = w - ScaleForDpi(20, dpi);
  layout.pageHeight = h - ScaleForDpi(50, dpi);
  layout.groupWidth = w - ScaleForDpi(20, dpi);
  layout.groupHeight = ScaleForDpi(60, dpi);
  layout.listWidth = w - ScaleForDpi(20, dpi);
  layout.listHeight = h - ScaleForDpi(170, dpi);
  layout.downloadButtonTop = h - ScaleForDpi(75, dpi);
  return layout;
}

ResultColumnWidths ComputeResultColumnWidths(int listWidth, int dpi) {
  const int sizeWidth = ScaleForDpi(45, dpi);
  const int dateWidth = ScaleForDpi(70, dpi);
  // Half of what is left after the two fixed columns and some room for the
  // border and scroll bar, truncated toward zero.
  const int shared = static_cast<int>((listWidth - ScaleForDpi(135, dpi)) * 0.5);
  return {shared, sizeWidth, dateWidth, shared};
}
