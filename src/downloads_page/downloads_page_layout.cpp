#include "downloads_page/downloads_page_layout.h"

DownloadsPageLayout ComputeDownloadsPageLayout(int w, int h) {
  DownloadsPageLayout layout{};
  layout.pageX = 5;
  layout.pageY = 30;
  layout.pageWidth = w - 20;
  layout.pageHeight = h - 50;
  layout.listWidth = w - 40;
  layout.listHeight = h - 120;
  layout.buttonsTop = h - 80;
  layout.refreshX = 40;
  layout.playX = 130;
  layout.deleteX = 220;
  return layout;
}

DownloadsColumnWidths ComputeDownloadsColumnWidths(int listWidth) {
  const double width = listWidth;
  return {static_cast<int>(width * 0.08 - 6), static_cast<int>(width * 0.12 - 6),
          static_cast<int>(width * 0.8 - 6)};
}
