#include "browser/web_browser_window.h"

#include <algorithm>
#include <memory>
#include <string>

#include "browser/bstr.h"
#include "browser/control_site.h"

using Microsoft::WRL::ComPtr;

namespace {

// What one hosting window holds; it lives from WM_CREATE to WM_NCDESTROY.
struct HostedBrowser {
  ComPtr<ControlSite> site;
  ComPtr<IWebBrowser2> browser;
};

HostedBrowser* HostedIn(HWND window) {
  return reinterpret_cast<HostedBrowser*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

void StartControl(HWND window, HostedBrowser& hosted) {
  hosted.site = ControlSite::Create(window, CLSID_WebBrowser);
  if (hosted.site && FAILED(hosted.site->QueryControl(hosted.browser))) {
    hosted.site->Close();
    hosted.site.Reset();
  }
}

void StopControl(HostedBrowser& hosted) {
  hosted.browser.Reset();
  if (hosted.site) hosted.site->Close();
  hosted.site.Reset();
}

// The window's text is the address the control shows, read from the control
// itself: what the window holds, for anyone who asks (an accessibility tool,
// a test).
std::string LocationOf(const HostedBrowser* hosted) {
  if (!hosted || !hosted->browser) return {};
  browser::Bstr location;
  if (FAILED(hosted->browser->get_LocationURL(location.Out()))) return {};
  return location.ToText();
}

LRESULT CopyText(const std::string& text, WPARAM capacity, LPARAM buffer) {
  char* out = reinterpret_cast<char*>(buffer);
  if (!out || capacity == 0) return 0;
  const size_t copied = std::min<size_t>(text.size(), capacity - 1);
  text.copy(out, copied);
  out[copied] = '\0';
  return static_cast<LRESULT>(copied);
}

LRESULT CALLBACK WebBrowserWindowProc(HWND window, UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_CREATE: {
      auto hosted = std::make_unique<HostedBrowser>();
      StartControl(window, *hosted);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(hosted.release()));
      return 0;
    }
    case WM_SIZE:
      if (HostedBrowser* hosted = HostedIn(window); hosted && hosted->site)
        hosted->site->FitToWindow();
      return 0;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(LocationOf(HostedIn(window)).size());
    case WM_GETTEXT:
      return CopyText(LocationOf(HostedIn(window)), wParam, lParam);
    case WM_DESTROY:
      // While the control's own windows, children of this one, still exist.
      if (HostedBrowser* hosted = HostedIn(window)) StopControl(*hosted);
      return 0;
    case WM_NCDESTROY: {
      std::unique_ptr<HostedBrowser> hosted(HostedIn(window));
      SetWindowLongPtrA(window, GWLP_USERDATA, 0);
      return DefWindowProcA(window, msg, wParam, lParam);
    }
    default:
      return DefWindowProcA(window, msg, wParam, lParam);
  }
}

}  // namespace

bool EnableControlContainer() {
  WNDCLASSEXA wc{};
  wc.cbSize = sizeof(wc);
  // Seen only where the control draws nothing (no browser engine): a plain
  // white area, as an empty page would look.
  wc.lpfnWndProc = &WebBrowserWindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  wc.lpszClassName = kWebBrowserWindowClass;
  return RegisterClassExA(&wc) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

ComPtr<IWebBrowser2> WebBrowserInWindow(HWND window) {
  char name[64] = {};
  if (!window || !GetClassNameA(window, name, sizeof name) ||
      lstrcmpiA(name, kWebBrowserWindowClass) != 0)
    return nullptr;
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId()) return nullptr;
  const HostedBrowser* hosted = HostedIn(window);
  return hosted ? hosted->browser : nullptr;
}
