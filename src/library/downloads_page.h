#pragma once
// The "Download Folder" tab: the MP3 files in the download folder.
#include "win/dialog_window.h"

class Page2 : public win::DialogWindow {
 public:
  Page2();

  // Rescans the download folder into the file list. The main window calls it
  // on every tab change.
  void RefreshFileList();
};
