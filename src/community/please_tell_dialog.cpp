#include "community/please_tell_dialog.h"

#include "community/tell_friend_dialog.h"
#include "res/resource.h"

CPleaseTellDialog::CPleaseTellDialog() : win::DialogWindow(IDD_PLEASE_TELL) {}

BOOL CPleaseTellDialog::OnInitDialog() {
  // The template is system-modal, which on Windows puts the prompt on top of
  // every other window; Wine ignores that, so it is put there here as well.
  SetWindowPos(Handle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  return TRUE;
}

void CPleaseTellDialog::OnOK() {
  // Owned by the prompt, which stays on top of everything: an unowned dialog
  // would open beneath it.
  RunTellFriendDialog(Handle());
  EndModal(IDOK);
}
