#include "driver/dialogs.h"

#include "driver/app_process.h"
#include "driver/controls.h"

#include <commctrl.h>

namespace driver {

std::vector<HWND> OpenDialogs(DWORD processId, const std::string& caption) {
  std::vector<HWND> found;
  for (HWND window : TopLevelWindowsOf(processId))
    if (IsWindowVisible(window) && ClassNameOf(window) == "#32770" && TextOf(window) == caption)
      found.push_back(window);
  return found;
}

HWND WaitForDialog(DWORD processId, const std::string& caption, Duration timeout) {
  return WaitForWindow(
      processId,
      [&](HWND window) {
        return IsWindowVisible(window) && ClassNameOf(window) == "#32770" &&
               TextOf(window) == caption;
      },
      "the dialog \"" + caption + "\"", timeout);
}

std::vector<HWND> VisibleTopLevelWindows(DWORD processId) {
  std::vector<HWND> visible;
  for (HWND window : TopLevelWindowsOf(processId))
    if (IsWindowVisible(window)) visible.push_back(window);
  return visible;
}

DWORD ThreadOf(HWND window) { return GetWindowThreadProcessId(window, nullptr); }

bool HasIcon(HWND box) {
  // The system's box template always has the icon's place; without an icon
  // it holds none.
  for (HWND child : ChildrenOf(box))
    if (ClassNameOf(child) == "Static" &&
        (GetWindowLongA(child, GWL_STYLE) & SS_TYPEMASK) == SS_ICON &&
        Send(child, STM_GETICON) != 0)
      return true;
  return false;
}

void SelectTab(HWND tabs, int index) {
  // Moving the focus of a tab control without the button style selects the
  // tab, with both notifications; it needs no pointer across processes.
  Send(tabs, TCM_SETCURFOCUS, static_cast<WPARAM>(index));
  if (Send(tabs, TCM_GETCURSEL) != index)
    throw DriverError("the tab control did not select tab " + std::to_string(index));
}

}  // namespace driver
