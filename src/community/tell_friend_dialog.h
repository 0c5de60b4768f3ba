#pragma once
// "Tell a Friend!": up to four friends' addresses and the sender's name, sent
// to the service's invitation script, which does the mailing.
#include <windows.h>

#include <string>

#include "net/background_fetch.h"
#include "win/button.h"
#include "win/dialog_window.h"

class CTellFriendDialog : public win::DialogWindow {
 public:
  CTellFriendDialog();

 protected:
  BOOL OnInitDialog() override;
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  bool OnButton(int id) override;
  // Esc and the system Close: ignored while the invitation is on its way.
  void OnCancel() override;

 private:
  // Send, and Enter anywhere but on Cancel (Send is the default button).
  void OnSendEmail();
  void OnEmailSent();
  // Takes the five boxes' texts into the members.
  void UpdateData();

  win::Button m_btnCancel;
  win::Button m_btnSend;
  // Numbered by the boxes' control ids, not by where the boxes sit.
  std::string m_strEmail1;
  std::string m_strEmail2;
  std::string m_strEmail3;
  std::string m_strEmail4;
  std::string m_strName;
  BackgroundFetch m_invitation;
};

// Runs a fresh dialog modally, so every opening starts empty. The owner (the
// window it was opened from) is disabled meanwhile; the result is of no
// interest to any caller.
void RunTellFriendDialog(HWND owner);
