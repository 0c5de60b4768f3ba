#pragma once
// Where the main window puts its children for a client area of cx by cy
// pixels at dpi dots per inch. The four buttons along the top keep their
// template positions (dialog units, which grow with the font).

struct MainDialogLayout {
  int tabX, tabY, tabWidth, tabHeight;
  // What each page is told it may use (WM_PAGE_RESIZE).
  int pageWidth, pageHeight;
  int bannerX, bannerY, bannerWidth, bannerHeight;
};

struct LayoutSize {
  int cx, cy;
};

// WM_SIZE reports 0 x 0 while minimised, and the first layout happens before
// any WM_SIZE reached us; both then work from the window's rectangle in
// screen coordinates (right and bottom edges) instead.
LayoutSize ResolveLayoutSize(int cx, int cy, int windowRight, int windowBottom, int dpi);

MainDialogLayout ComputeMainDialogLayout(int cx, int cy, int dpi);
