#include "app/main_dialog_layout.h"

LayoutSize ResolveLayoutSize(int cx, int cy, int windowRight, int windowBottom) {
  if (cx == 0 && cy == 0) return {windowRight - 10, windowBottom - 25};
  return {cx, cy};
}

MainDialogLayout ComputeMainDialogLayout(int cx, int cy) {
  MainDialogLayout layout{};
  layout.tabX = 5;
  layout.tabY = 25;
  layout.tabWidth = cx - 7;
  layout.tabHeight = cy - 150;
  layout.pageWidth = cx - 7;
  layout.pageHeight = cy - 135;
  // The banner sits between the tab control and the status bar.
  layout.bannerX = 0;
  layout.bannerY = cy - 113;
  layout.bannerWidth = cx;
  layout.bannerHeight = 95;
  return layout;
}
