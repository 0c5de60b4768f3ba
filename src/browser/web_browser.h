#pragma once
// CWebBrowser2: the system's web-browser control, as the main window uses it
// for its banner. A reference to the hosting window that the dialog template
// made (see web_browser_window.h); the window owns the control and releases
// it when it is destroyed.
#include <string>

#include "win/window_ref.h"

class CWebBrowser2 : public win::WindowRef {
 public:
  // Starts loading the page at `url` in the control (no flags, target frame,
  // post data or headers) and returns without waiting for it. False when
  // there is no control or it refused; how the page itself fares, the
  // control shows in its own area.
  bool Navigate(const std::string& url) const;
};
