#pragma once
// The "Tell A Friend" tab: the HUGE button that opens the tell-a-friend
// dialog, and a feedback box with its Send button. It keeps the size of its
// template: the main window's page-size message is not for it.
#include <windows.h>

#include <string>

#include "net/background_fetch.h"
#include "win/dialog_window.h"

class Page3 : public win::DialogWindow {
 public:
  Page3();

 protected:
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnButton(int id) override;

 private:
  void OnTellFriend();
  // Sends the box's text as it is; the box keeps it afterwards.
  void OnSendFeedback();
  void OnFeedbackSent();

  std::string m_strFeedback;
  BackgroundFetch m_feedback;
};
