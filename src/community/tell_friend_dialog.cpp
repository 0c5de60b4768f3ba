/*
 * Collects four friends' addresses and the sender's name, checks them with
 * InvitationFieldsProblem, then sends them to InvitationUrl through a BackgroundFetch that reports
 * to this window. The fetch's end arrives as WM_FETCH_DONE, which leads to OnEmailSent: any
 * failure is shown, the user is thanked and the dialog ends. While the fetch runs, Send is ignored
 * and Cancel does nothing.
 */
#include "community/tell_friend_dialog.h"

#include "community/invitation_check.h"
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
  // A second Send while the request is on its way, such as Enter pressed again, is ignored.
  if (m_invitation.Running()) return;
  UpdateData();
  const std::array<std::string, 4> addresses{m_strEmail1, m_strEmail2, m_strEmail3, m_strEmail4};
  // On a missing field the message is shown and the dialog stays open with the texts as typed, so
  // the user can correct them.
  if (const auto problem = InvitationFieldsProblem(addresses, m_strName)) {
    win::ShowMessage(*problem, MB_OK, Handle());
    return;
  }

  // Not enabled again: the dialog ends below, and meanwhile nobody may send
  // twice or cancel a request already on its way.
  m_btnSend.Enable(false);
  m_btnCancel.Enable(false);

  // The fetch reports to this window's handle, and HandleMessage picks up its WM_FETCH_DONE.
  m_invitation.Start(InvitationUrl(addresses, m_strName), Handle());
}

// The script's answer means nothing to us; a failure is shown, and the user
// is thanked all the same.
void CTellFriendDialog::OnEmailSent() {
  ReportFetchFailure(m_invitation.Take());
  win::ShowMessageWithCaption(kThanksText, kThanksCaption, MB_OK | MB_ICONINFORMATION, Handle());
  // IDCANCEL either way, because RunTellFriendDialog discards DoModal's result.
  EndModal(IDCANCEL);
}

void CTellFriendDialog::OnCancel() {
  if (!m_invitation.Running()) win::DialogWindow::OnCancel();
}

win::MessageResult CTellFriendDialog::HandleMessage(UINT msg, WPARAM, LPARAM) {
  // The message counts only while the fetch runs, so one that arrives when nothing was sent is
  // passed on.
  if (msg != WM_FETCH_DONE || !m_invitation.Running()) return win::NotHandled();
  OnEmailSent();
  return win::Handled(0);
}

void RunTellFriendDialog(HWND owner) {
  CTellFriendDialog dialog;
  dialog.DoModal(owner);
}
