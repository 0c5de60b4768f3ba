#pragma once
// The "Tell A Friend" tab. It keeps the size of its template: the main
// window's page-size message is not for it.
#include "win/dialog_window.h"

class Page3 : public win::DialogWindow {
 public:
  Page3();
};
