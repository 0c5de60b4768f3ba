#pragma once
// "Please tell your friends!": the last word of every run, shown once the main
// window has gone.
#include "win/dialog_window.h"

class CPleaseTellDialog : public win::DialogWindow {
 public:
  CPleaseTellDialog();

 protected:
  BOOL OnInitDialog() override;
  // Yes: the tell-a-friend dialog first, with this prompt waiting beneath it;
  // the prompt ends when that dialog has closed, however it closed.
  void OnOK() override;
};
