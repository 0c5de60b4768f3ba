#include "win/list_view.h"

#include <commctrl.h>

#include <vector>

namespace win {

int ListView::InsertColumn(int index, const std::string& heading) const {
  std::vector<char> buffer(heading.begin(), heading.end());
  buffer.push_back('\0');
  LVCOLUMNA column{};
  column.mask = LVCF_FMT | LVCF_TEXT;
  column.fmt = LVCFMT_LEFT;
  column.pszText = buffer.data();
  return static_cast<int>(Send(LVM_INSERTCOLUMNA, static_cast<WPARAM>(index),
                               reinterpret_cast<LPARAM>(&column)));
}

void ListView::SetColumnWidth(int column, int width) const {
  Send(LVM_SETCOLUMNWIDTH, static_cast<WPARAM>(column),
       MAKELPARAM(static_cast<WORD>(width), 0));
}

void ListView::SetExtendedStyle(DWORD mask, DWORD style) const {
  Send(LVM_SETEXTENDEDLISTVIEWSTYLE, mask, style);
}

void ListView::DeleteAllItems() const { Send(LVM_DELETEALLITEMS); }

}  // namespace win
