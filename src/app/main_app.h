#pragma once
// The application: runs the main window modally and ends when it ends.

class CMainApp {
 public:
  // Returns false: once the main window's run is over there is nothing left
  // to do, and the process ends.
  bool InitInstance();
};
