#include "community/community_page.h"

#include "community/tell_friend_dialog.h"
#include "res/resource.h"
#include "urls/endpoints.h"
#include "win/message_box.h"
#include "win/window_text.h"

namespace {

constexpr char kFeedbackThanks[] = "Thanks -- Your feedback will be read ASAP!";

}  // namespace

Page3::Page3() : win::DialogWindow(IDD_COMMUNITY_PAGE) {}

bool Page3::OnButton(int id) {
  switch (id) {
    case IDC_HUGE_TELL_FRIEND:
      OnTellFriend();
      return true;
    case IDC_SEND_FEEDBACK:
      OnSendFeedback();
      return true;
    default:
      return false;
  }
}

void Page3::OnTellFriend() { RunTellFriendDialog(GetAncestor(Handle(), GA_ROOT)); }

win::MessageResult Page3::HandleMessage(UINT msg, WPARAM, LPARAM) {
  if (msg != WM_FETCH_DONE || !m_feedback.Running()) return win::NotHandled();
  OnFeedbackSent();
  return win::Handled(0);
}

// The box and its button stay disabled until the request has ended, off
// this thread, so the window lives on meanwhile.
void Page3::OnSendFeedback() {
  if (m_feedback.Running()) return;
  EnableWindow(Item(IDC_FEEDBACK), FALSE);
  EnableWindow(Item(IDC_SEND_FEEDBACK), FALSE);

  m_strFeedback = win::GetWindowTextString(Item(IDC_FEEDBACK));
  m_feedback.Start(FeedbackUrl(m_strFeedback), Handle());
}

// The answer is not read; a failure is shown, and the thanks come anyway.
void Page3::OnFeedbackSent() {
  ReportFetchFailure(m_feedback.Take());
  win::ShowMessage(kFeedbackThanks, MB_OK, GetAncestor(Handle(), GA_ROOT));

  EnableWindow(Item(IDC_FEEDBACK), TRUE);
  EnableWindow(Item(IDC_SEND_FEEDBACK), TRUE);
}
