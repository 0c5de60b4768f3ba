/*
 * Runs the application's main window to its end and exits with 0, whatever InitInstance returns.
 */
#include <windows.h>

#include "app/main_app.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  CMainApp app;
  app.InitInstance();
  return 0;
}
