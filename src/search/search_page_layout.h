#pragma once
// Where the search page puts itself and its controls when the main window
// tells it it may use w by h pixels at dpi dots per inch. Controls not named
// here keep their template places; the ones named keep their top-left corner
// unless a new top is given.

struct SearchPageLayout {
  // The page, in its parent's (the tab control's) client coordinates.
  int pageX, pageY, pageWidth, pageHeight;
  int groupWidth, groupHeight;
  int listWidth, listHeight;
  int downloadButtonTop;
};

SearchPageLayout ComputeSearchPageLayout(int w, int h, int dpi);

// Column widths of the results list for a list window listWidth pixels wide:
// "Size" and "Date" are fixed, the title and URL columns share the rest.
struct ResultColumnWidths {
  int title, size, date, url;
};

ResultColumnWidths ComputeResultColumnWidths(int listWidth, int dpi);
