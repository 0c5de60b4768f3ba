#include "app/main_app.h"

#include "app/main_dialog.h"
#include "app/main_window.h"
#include "win/common_controls.h"
#include "win/ole_session.h"

bool CMainApp::InitInstance() {
  // The banner is an ActiveX control hosted in the main window.
  win::OleSession ole;
  win::InitCommonControlClasses();

  CMainDialog dialog;
  SetMainDialog(&dialog);
  dialog.DoModal();
  SetMainDialog(nullptr);
  return false;
}
