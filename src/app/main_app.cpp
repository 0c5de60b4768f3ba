#include "app/main_app.h"

#include "app/main_dialog.h"
#include "browser/web_browser_window.h"
#include "win/common_controls.h"
#include "win/ole_session.h"

bool CMainApp::InitInstance() {
  // The banner is an ActiveX control hosted in the main window. Without OLE
  // or its window class the banner stays blank, and the rest works as well.
  win::OleSession ole;
  EnableControlContainer();
  win::InitCommonControlClasses();

  CMainDialog dialog;
  dialog.DoModal();
  return false;
}
