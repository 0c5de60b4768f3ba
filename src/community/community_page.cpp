#include "community/community_page.h"

#include "community/tell_friend_dialog.h"
#include "net/endpoints.h"
#include "net/fetch_url.h"
#include "res/resource.h"
#include "win/message_box.h"
#include "win/window_text.h"

namespace {

constexpr char kFeedbackThanks[] = "Thanks -- Your feedback will be read ASAP!";

}  // namespace

Page3::Page3() : win::DialogWindow(IDD_COMMUNITY_PAGE) {}

win::MessageResult Page3::HandleMessage(UINT msg, WPARAM wParam, LPARAM) {
  if (msg != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return win::NotHandled();
  switch (LOWORD(wParam)) {
    case IDC_HUGE_TELL_FRIEND:
      OnTellFriend();
      return win::Handled(0);
    case IDC_SEND_FEEDBACK:
      OnSendFeedback();
      return win::Handled(0);
    default:
      return win::NotHandled();
  }
}

void Page3::OnTellFriend() { RunTellFriendDialog(GetAncestor(Handle(), GA_ROOT)); }

void Page3::OnSendFeedback() {
  HWND box = Item(IDC_FEEDBACK);
  HWND send = Item(IDC_SEND_FEEDBACK);
  EnableWindow(box, FALSE);
  EnableWindow(send, FALSE);

  m_strFeedback = win::GetWindowTextString(box);
  // Runs on the user-interface thread, which waits for it. The answer is not
  // read; a failure has been shown by the fetch, and the thanks come anyway.
  FetchUrlText(FeedbackUrl(m_strFeedback));
  win::ShowMessage(kFeedbackThanks, MB_OK, GetAncestor(Handle(), GA_ROOT));

  EnableWindow(box, TRUE);
  EnableWindow(send, TRUE);
}
