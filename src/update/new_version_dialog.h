#pragma once
// "New Version": asks whether to visit the home site for a newer version.
#include "win/dialog_window.h"

class CNewVersionDialog : public win::DialogWindow {
 public:
  CNewVersionDialog();

 protected:
  // The question names the home site, which the build fixes; the template
  // cannot, so its text is set here. Puts the dialog on top.
  BOOL OnInitDialog() override;
  // "&Yes": the home page in the user's browser, then the dialog ends.
  void OnOK() override;
};
