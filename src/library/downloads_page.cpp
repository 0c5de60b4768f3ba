#include "library/downloads_page.h"

#include "res/resource.h"

Page2::Page2() : win::DialogWindow(IDD_DOWNLOADS_PAGE) {}

void Page2::RefreshFileList() {
  // The page has no file list yet; the folder listing comes with it.
}
