/*
 * Thin wrappers that send list view messages through WindowRef::Send and turn the replies into
 * ints or structs; none keeps state of its own.
 */
#include "win/list_view.h"

#include <vector>

namespace win {

int ListView::InsertColumn(int index, const std::string& heading) const {
  // LVCOLUMNA::pszText is a non-const pointer, so the heading is copied into a writable,
  // null-ended buffer that outlives the send.
  std::vector<char> buffer(heading.begin(), heading.end());
  buffer.push_back('\0');
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.pszText = buffer.data();
  return static_cast<int>(
      Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&column)));
}

void ListView::SetColumnWidth(int column, int width) const {
  Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column), MAKELPARAM(static_cast<WORD>(width), 0));
}

void ListView::SetExtendedStyle(DWORD mask, DWORD style) const {
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style);
}

void ListView::DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }

int ListView::ItemCount() const { return static_cast<int>(Send(LVM_GETITEMCOUNT)); }

void ListView::SetItemCount(int count) const {
  Send(LVM_SETITEMCOUNT, static_cast<WPARAM>(count), 0);
}

int ListView::NextItem(int start, UINT flags) const {
  // Only the low word carries the LVNI_* flags.
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

void ListView::SetItemState(int row, UINT state, UINT mask) const {
  LVITEMA item{};
  item.state = state;
  item.stateMask = mask;
  // LVM_SETITEMSTATE reads only state and stateMask, so the rest of the item stays zeroed.
  Send(LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

LVHITTESTINFO ListView::HitTest(POINT point) const {
  LVHITTESTINFO info{};
  info.pt = point;
  Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  // The control fills in the hit row and flags; iItem is -1 when no row lies under the point.
  return info;
}

// FALSE skips erasing the background, so rows repaint over their old pixels without a flash.
void ListView::Invalidate() const { InvalidateRect(Handle(), nullptr, FALSE); }

}  // namespace win
