#pragma once
// Where the downloads page puts itself and its controls when the main window
// tells it the width w and height h it may use (pixels at dpi dots per inch).

struct DownloadsPageLayout {
  int pageX, pageY, pageWidth, pageHeight;  // in the tab control
  int listWidth, listHeight;                // the list keeps its top-left corner
  int buttonsTop;                           // in the page
  int refreshX, playX, deleteX;
};

DownloadsPageLayout ComputeDownloadsPageLayout(int w, int h, int dpi);

struct DownloadsColumnWidths {
  int size, date, name;
};

// From the list's measured window width: 8 %, 12 % and 80 % of it, less 6
// each (at 96 DPI), truncated toward zero.
DownloadsColumnWidths ComputeDownloadsColumnWidths(int listWidth, int dpi);
