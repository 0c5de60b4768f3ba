/*
 * Turns the room that the main window gives the downloads page into positions and sizes, with each
 * margin scaled from 96-DPI pixels to dpi.
 */
#include "downloads_page/downloads_page_layout.h"

#include "win/dpi_scale.h"

using win::ScaleForDpi;

DownloadsPageLayout ComputeDownloadsPageLayout(int w, int h, int dpi) {
  DownloadsPageLayout layout{};
  layout.pageX = ScaleForDpi(5, dpi);
  layout.pageY = ScaleForDpi(30, dpi);
  layout.pageWidth = w - ScaleForDpi(20, dpi);
  layout.pageHeight = h - ScaleForDpi(50, dpi);
  // At 96 DPI with w 600 and h 400, the list is 560 by 280 and the buttons' top is at 320.
  layout.listWidth = w - ScaleForDpi(40, dpi);
  layout.listHeight = h - ScaleForDpi(120, dpi);
  layout.buttonsTop = h - ScaleForDpi(80, dpi);
  layout.refreshX = ScaleForDpi(40, dpi);
  layout.playX = ScaleForDpi(130, dpi);
  layout.deleteX = ScaleForDpi(220, dpi);
  return layout;
}

DownloadsColumnWidths ComputeDownloadsColumnWidths(int listWidth, int dpi) {
  const double width = listWidth;
  const int margin = ScaleForDpi(6, dpi);
  return {static_cast<int>(width * 0.08 - margin), static_cast<int>(width * 0.12 - margin),
          static_cast<int>(width * 0.8 - margin)};
}
