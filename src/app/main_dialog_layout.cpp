/*
 * Turns a client size and a DPI into where the main window's children go: ResolveLayoutSize picks
 * the size to work from, then ComputeMainDialogLayout takes fixed 96 DPI margins, scaled to dpi,
 * off it.
 */
#include "app/main_dialog_layout.h"

#include "win/dpi_scale.h"

using win::ScaleForDpi;

LayoutSize ResolveLayoutSize(int cx, int cy, int windowRight, int windowBottom, int dpi) {
  if (cx == 0 && cy == 0)
    return {windowRight - ScaleForDpi(10, dpi), windowBottom - ScaleForDpi(25, dpi)};
  return {cx, cy};
}

MainDialogLayout ComputeMainDialogLayout(int cx, int cy, int dpi) {
  MainDialogLayout layout{};
  layout.tabX = ScaleForDpi(5, dpi);
  layout.tabY = ScaleForDpi(25, dpi);
  layout.tabWidth = cx - ScaleForDpi(7, dpi);
  layout.tabHeight = cy - ScaleForDpi(150, dpi);
  layout.pageWidth = cx - ScaleForDpi(7, dpi);
  layout.pageHeight = cy - ScaleForDpi(135, dpi);
  // The banner sits between the tab control and the status bar.
  layout.bannerX = 0;
  // At 96 DPI with cy 600 the banner runs from 487 to 582, leaving the bottom 18 pixels for the
  // status bar.
  layout.bannerY = cy - ScaleForDpi(113, dpi);
  layout.bannerWidth = cx;
  layout.bannerHeight = ScaleForDpi(95, dpi);
  return layout;
}
