/*
 * Navigates this window's browser control to a URL, answering false when the control, the BSTR or
 * Navigate fails.
 */
#include "controls/web_browser.h"

#include "controls/bstr.h"
#include "controls/web_browser_window.h"

bool CWebBrowser2::Navigate(const std::string& url) const {
  const auto browser = WebBrowserInWindow(Handle());
  if (!browser) return false;
  const controls::Bstr address(url);
  if (!address.Get()) return false;
  return SUCCEEDED(browser->Navigate(address.Get(), nullptr, nullptr, nullptr, nullptr));
}
