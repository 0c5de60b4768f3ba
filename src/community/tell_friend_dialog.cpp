#include "community/tell_friend_dialog.h"

#include "community/invitation_check.h"
#include "net/fetch_url.h"
#include "res/resource.h"
#include "urls/endpoints.h"
#include "win/message_box.h"
#include "win/window_text.h"

namespace {

constexpr char kThanksCaption[] = "Tunevolt";
constexpr char kThanksText[] =
    "Thanks alot! We have sent those users invitation notices. \n"
    "By spreading the word you help us to \n"
    "continue to provide the best MP3 search services available.";

}  // namespace

CTellFriendDialog::CTellFriendDialog() : win::DialogWindow(IDD_TELL_FRIEND) {}

BOOL CTellFriendDialog::OnInitDialog() {
  m_btnCancel.AttachItem(Handle(), IDC_CANCEL_EMAIL);
  m_btnSend.AttachItem(Handle(), IDC_SEND_EMAIL);
  return TRUE;
}

bool CTellFriendDialog::OnButton(int id) {
  switch (id) {
    case IDC_SEND_EMAIL:
      OnSendEmail();
      return true;
    case IDC_CANCEL_EMAIL:
      OnCancel();
      return true;
    default:
      return false;
  }
}

void CTellFriendDialog::UpdateData() {
  m_strEmail1 = win::GetWindowTextString(Item(IDC_FRIEND_EMAIL1));
  m_strEmail2 = win::GetWindowTextString(Item(IDC_FRIEND_EMAIL2));
  m_strEmail3 = win::GetWindowTextString(Item(IDC_FRIEND_EMAIL3));
  m_strEmail4 = win::GetWindowTextString(Item(IDC_FRIEND_EMAIL4));
  m_strName = win::GetWindowTextString(Item(IDC_FRIEND_NAME));
}

void CTellFriendDialog::OnSendEmail() {
  UpdateData();
  const std::array<std::string, 4> addresses{m_strEmail1, m_strEmail2, m_strEmail3, m_strEmail4};
  if (const auto problem = InvitationFieldsProblem(addresses, m_strName)) {
    win::ShowMessage(*problem, MB_OK, Handle());
    return;
  }

  // Not enabled again: the dialog ends below, and meanwhile nobody may send
  // twice or cancel a request already on its way.
  m_btnSend.Enable(false);
  m_btnCancel.Enable(false);

  // The script's answer means nothing to us; a failure has been shown by the
  // fetch, and the user is thanked all the same.
  FetchUrlText(InvitationUrl(addresses, m_strName));
  win::ShowMessageWithCaption(kThanksText, kThanksCaption, MB_OK | MB_ICONINFORMATION, Handle());
  EndModal(IDCANCEL);
}

void RunTellFriendDialog(HWND owner) {
  CTellFriendDialog dialog;
  dialog.DoModal(owner);
}
