/*
 * Registers the tab, list view and bar control classes with one InitCommonControlsEx call, whose
 * result is ignored.
 */
#include "win/common_controls.h"

#include <windows.h>
#include <commctrl.h>

namespace win {

void InitCommonControlClasses() {
  INITCOMMONCONTROLSEX icc{};
  icc.dwSize = sizeof(icc);
  icc.dwICC = ICC_TAB_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES;
  InitCommonControlsEx(&icc);
}

}  // namespace win
