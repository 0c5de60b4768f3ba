#include "win/label_fit.h"

#include <algorithm>
#include <string>

#include "win/device_context.h"

namespace win {

namespace {

constexpr int kStaticId = 0xFFFF;  // IDC_STATIC as a control id

bool IsLeftAlignedLabel(HWND control) {
  char className[16] = {};
  GetClassNameA(control, className, sizeof className);
  if (lstrcmpiA(className, "Static") != 0) return false;
  if ((GetDlgCtrlID(control) & 0xFFFF) != kStaticId) return false;
  const LONG style = GetWindowLongA(control, GWL_STYLE);
  return (style & SS_TYPEMASK) == SS_LEFT && (style & SS_ELLIPSISMASK) == 0;
}

// The text's extent in the label's own font.
SIZE TextExtent(HWND label) {
  std::string text(static_cast<size_t>(GetWindowTextLengthA(label)) + 1, '\0');
  text.resize(
      static_cast<size_t>(GetWindowTextA(label, text.data(), static_cast<int>(text.size()))));
  SIZE extent{};
  WindowDc dc(label);
  if (!dc.Get() || text.empty()) return extent;
  SavedDcState saved(dc.Get());
  if (auto font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0)))
    SelectObject(dc.Get(), font);
  GetTextExtentPoint32A(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
  return extent;
}

RECT RectInDialog(HWND control, HWND dialog) {
  RECT rc{};
  GetWindowRect(control, &rc);
  MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&rc), 2);
  return rc;
}

// The nearest control beside the label that starts at or right of its end,
// or null.
HWND NeighbourRightOf(HWND label, const RECT& rc, HWND dialog) {
  HWND nearest = nullptr;
  LONG nearestLeft = 0;
  for (HWND sibling = GetWindow(dialog, GW_CHILD); sibling;
       sibling = GetWindow(sibling, GW_HWNDNEXT)) {
    if (sibling == label) continue;
    const RECT other = RectInDialog(sibling, dialog);
    const bool beside = other.top < rc.bottom && other.bottom > rc.top;
    if (beside && other.left >= rc.right && (!nearest || other.left < nearestLeft)) {
      nearest = sibling;
      nearestLeft = other.left;
    }
  }
  return nearest;
}

// A text box beside the label gives up room on its left, down to half its
// width: its caption then reads whole, and the box still takes a line.
bool IsTextBox(HWND control) {
  char className[16] = {};
  GetClassNameA(control, className, sizeof className);
  return lstrcmpiA(className, "Edit") == 0 || lstrcmpiA(className, "ComboBox") == 0;
}

// Returns how far right the label may now reach; gap is kept between the
// two.
int ClaimRoom(HWND neighbour, HWND dialog, int wantedRight, int gap) {
  const RECT other = RectInDialog(neighbour, dialog);
  if (!IsTextBox(neighbour) || wantedRight <= other.left) return other.left;
  const int width = other.right - other.left;
  const int newLeft = std::min<int>(wantedRight + gap, other.left + width / 2);
  SetWindowPos(neighbour, nullptr, newLeft, other.top, other.right - newLeft,
               other.bottom - other.top, SWP_NOZORDER | SWP_NOACTIVATE);
  return newLeft - gap;
}

}  // namespace

void FitOneLineLabelsToText(HWND dialog) {
  for (HWND control = GetWindow(dialog, GW_CHILD); control;
       control = GetWindow(control, GW_HWNDNEXT)) {
    if (!IsLeftAlignedLabel(control)) continue;
    const SIZE text = TextExtent(control);
    const RECT rc = RectInDialog(control, dialog);
    const int width = rc.right - rc.left;
    // Labels of two lines or more wrap by design.
    if (text.cy == 0 || rc.bottom - rc.top >= 2 * text.cy || text.cx <= width) continue;
    RECT client{};
    GetClientRect(dialog, &client);
    int right = std::min<int>(static_cast<int>(rc.left + text.cx), client.right);
    if (HWND neighbour = NeighbourRightOf(control, rc, dialog))
      right = std::min(right, ClaimRoom(neighbour, dialog, right, text.cy / 4));
    if (right <= rc.right) continue;
    SetWindowPos(control, nullptr, 0, 0, right - rc.left, rc.bottom - rc.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

}  // namespace win
