/*
 * Sends tab control messages through WindowRef::Send, filling a TCITEMA whose mask names the one
 * field each call reads or writes.
 */
#include "win/tab_control.h"

#include <commctrl.h>

#include <vector>

namespace win {

int TabControl::InsertItem(int index, const std::string& text) const {
  // TCITEMA::pszText is non-const, so the text is copied into a writable, null-ended buffer.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  TCITEMA item{};
  item.mask = TCIF_TEXT;
  item.pszText = buffer.data();
  return static_cast<int>(
      Send(TCM_INSERTITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

bool TabControl::SetItemParam(int index, LPARAM param) const {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  item.lParam = param;
  return Send(TCM_SETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)) != 0;
}

LPARAM TabControl::ItemParam(int index) const {
  TCITEMA item{};
  item.mask = TCIF_PARAM;
  // A failed get returns 0, which cannot be told apart from an item whose stored value is 0.
  if (!Send(TCM_GETITEMA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item))) return 0;
  return item.lParam;
}

int TabControl::CurSel() const { return static_cast<int>(Send(TCM_GETCURSEL)); }

}  // namespace win
