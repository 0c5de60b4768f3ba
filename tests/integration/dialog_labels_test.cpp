// The fixed one-line labels of every dialog template show their whole text
// with the font they get here, whatever width the template gave them.
#include "res/resource.h"
#include "win/common_controls.h"
#include "win/device_context.h"
#include "win/dialog_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <type_traits>

namespace {

using WindowOwner = std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)>;

struct Label {
  std::string text;
  SIZE textExtent;
  SIZE size;
};

bool IsFixedLeftLabel(HWND control) {
  char className[16] = {};
  GetClassNameA(control, className, sizeof className);
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  return lstrcmpiA(className, "Static") == 0 && (GetDlgCtrlID(control) & 0xFFFF) == 0xFFFF &&
         (style & SS_TYPEMASK) == SS_LEFT && (style & SS_ELLIPSISMASK) == 0;
}

Label Measure(HWND label) {
  char text[512] = {};
  GetWindowTextA(label, text, sizeof text);
  Label result{text, {}, {}};
  win::WindowDc dc(label);
  win::SavedDcState saved(dc.Get());
  SelectObject(dc.Get(), reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)));
  GetTextExtentPoint32A(dc.Get(), result.text.c_str(), static_cast<int>(result.text.size()),
                        &result.textExtent);
  RECT rc{};
  GetWindowRect(label, &rc);
  result.size = {rc.right - rc.left, rc.bottom - rc.top};
  return result;
}

TEST(DialogLabels, OneLineLabelsAreAsWideAsTheirText) {
  win::InitCommonControlClasses();
  // The pages are child templates, so every dialog gets a parent.
  WindowOwner parent(
      CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr),
      &DestroyWindow);
  ASSERT_TRUE(parent);
  const int templates[] = {IDD_DOWNLOAD_DIALOG, IDD_DOWNLOADS_PAGE, IDD_SEARCH_PAGE,
                           IDD_COMMUNITY_PAGE,  IDD_TELL_FRIEND,    IDD_PLEASE_TELL,
                           IDD_NEW_VERSION};
  int oneLineLabels = 0;
  for (int id : templates) {
    win::DialogWindow dialog(id);
    ASSERT_TRUE(dialog.Create(parent.get())) << "template " << id;
    for (HWND child = GetWindow(dialog.Handle(), GW_CHILD); child;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsFixedLeftLabel(child)) continue;
      const Label label = Measure(child);
      // Taller labels wrap their text by design.
      if (label.text.empty() || label.size.cy >= 2 * label.textExtent.cy) continue;
      ++oneLineLabels;
      EXPECT_GE(label.size.cx, label.textExtent.cx)
          << "\"" << label.text << "\" in template " << id;
    }
    dialog.DestroyWindow();
  }
  // "Downloading To:" and "Transfer Rate:" among them.
  EXPECT_GE(oneLineLabels, 6);
}

}  // namespace
