#include "update/new_version_dialog.h"

#include "res/resource.h"
#include "update/version_number.h"
#include "urls/endpoints.h"
#include "win/open_page.h"

CNewVersionDialog::CNewVersionDialog() : win::DialogWindow(IDD_NEW_VERSION) {}

BOOL CNewVersionDialog::OnInitDialog() {
  SetDlgItemTextA(Handle(), IDC_STATIC, NewVersionMessage().c_str());
  // The check runs beside the main window's start-up, so this dialog may come
  // up before the main window does and end up beneath it; on top, it is seen
  // whichever comes first. It is not owned by the main window, which would
  // tie the two threads' input together.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  return TRUE;
}

void CNewVersionDialog::OnOK() {
  OpenPageInBrowser(HomePageUrl());
  EndModal(IDOK);
}
