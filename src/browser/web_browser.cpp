/*
 * Navigate finds the control in the hosting window, converts the address to a BSTR and starts
 * loading.
 */
#include "browser/web_browser.h"

#include "browser/bstr.h"
#include "browser/web_browser_window.h"

bool CWebBrowser2::Navigate(const std::string& url) const {
  const auto browser = WebBrowserInWindow(Handle());
  if (!browser) return false;
  const browser::Bstr address(url);
  // A failed conversion returns false before the control is called.
  if (!address.Get()) return false;
  return SUCCEEDED(browser->Navigate(address.Get(), nullptr, nullptr, nullptr, nullptr));
}
