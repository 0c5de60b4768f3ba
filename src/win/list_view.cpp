#include "win/list_view.h"

#include <vector>

namespace win {

namespace {

// Cells are rarely longer; a longer one is read again with a larger buffer.
constexpr size_t kTypicalCellCapacity = 1024;

std::vector<char> Terminated(const std::string& text) {
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  return buffer;
}

}  // namespace

int ListView::InsertColumn(int index, const std::string& heading) const {
  std::vector<char> buffer = Terminated(heading);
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

int ListView::InsertItem(int index, const std::string& text) const {
  std::vector<char> buffer = Terminated(text);
  LVITEMA item{};
  item.mask = LVIF_TEXT | LVIF_PARAM;
  item.iItem = index;
  item.pszText = buffer.data();
  item.lParam = 0;
  return static_cast<int>(Send(LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
}

void ListView::SetItemText(int row, int column, const std::string& text) const {
  std::vector<char> buffer = Terminated(text);
  LVITEMA item{};
  item.iSubItem = column;
  item.pszText = buffer.data();
  Send(LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

std::string ListView::ItemText(int row, int column) const {
  // The control reports only how much it copied, so a text that fills the
  // buffer may have been cut: try again with twice the room.
  for (size_t capacity = kTypicalCellCapacity;; capacity *= 2) {
    std::vector<char> buffer(capacity, '\0');
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = buffer.data();
    item.cchTextMax = static_cast<int>(capacity);
    const auto copied = static_cast<size_t>(
        Send(LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
    if (copied + 1 < capacity) return std::string(buffer.data(), copied);
  }
}

LPARAM ListView::ItemData(int row) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  if (!Send(LVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&item))) return 0;
  return item.lParam;
}

void ListView::SetItemData(int row, LPARAM data) const {
  LVITEMA item{};
  item.mask = LVIF_PARAM;
  item.iItem = row;
  item.lParam = data;
  Send(LVM_SETITEMA, 0, reinterpret_cast<LPARAM>(&item));
}

int ListView::NextItem(int start, UINT flags) const {
  return static_cast<int>(Send(LVM_GETNEXTITEM, static_cast<WPARAM>(start), MAKELPARAM(flags, 0)));
}

LVHITTESTINFO ListView::HitTest(POINT point) const {
  LVHITTESTINFO info{};
  info.pt = point;
  Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info));
  return info;
}

void ListView::SortItems(PFNLVCOMPARE compare, LPARAM parameter) const {
  Send(LVM_SORTITEMS, static_cast<WPARAM>(parameter), reinterpret_cast<LPARAM>(compare));
}

}  // namespace win
