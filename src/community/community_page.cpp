#include "community/community_page.h"

#include "community/tell_friend_dialog.h"
#include "net/fetch_url.h"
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
