#include "lists/list_sorter.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "win/text_conversion.h"

namespace {

constexpr UINT kMarks = LVIS_SELECTED | LVIS_FOCUSED;

// The text goes into the buffer the control gives. Pointing the control at
// our own string instead would not do: a caller of LVM_GETITEMTEXT, which
// may be another process, reads only its own buffer.
void CopyCellText(NMLVDISPINFOA& info, const ListRows& rows) {
  LVITEMA& item = info.item;
  if ((item.mask & LVIF_TEXT) == 0 || !item.pszText || item.cchTextMax <= 0) return;
  if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= rows.Size() || item.iSubItem < 0) {
    item.pszText[0] = '\0';
    return;
  }
  const std::string& text =
      rows.Text(static_cast<std::size_t>(item.iItem), static_cast<std::size_t>(item.iSubItem));
  const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(item.cchTextMax - 1));
  std::memcpy(item.pszText, text.data(), copied);
  item.pszText[copied] = '\0';
}

// The control asks in its own character set: an ANSI page gets the A
// notification on Windows, but Wine asks every owner of owner data in
// UTF-16.
template <typename Find>
LRESULT FindRow(const Find& find, const std::string& text, const ListRows& rows) {
  const UINT flags = find.lvfi.flags;
  if ((flags & (LVFI_STRING | LVFI_PARTIAL)) == 0 || !find.lvfi.psz) return -1;
  const auto found =
      FindRowByText(rows, find.iStart < 0 ? 0 : static_cast<std::size_t>(find.iStart), text,
                    (flags & LVFI_PARTIAL) != 0, (flags & LVFI_WRAP) != 0);
  return found ? static_cast<LRESULT>(*found) : -1;
}

LRESULT FindRowA(const NMLVFINDITEMA& find, const ListRows& rows) {
  return FindRow(find, find.lvfi.psz ? find.lvfi.psz : "", rows);
}

LRESULT FindRowW(const NMLVFINDITEMW& find, const ListRows& rows) {
  return FindRow(find, find.lvfi.psz ? win::AnsiFromWide(find.lvfi.psz) : std::string(), rows);
}

}  // namespace

void ShowRows(const win::ListView& list, const ListRows& rows) {
  // Emptying first puts the view back at the top and forgets the marks.
  list.DeleteAllItems();
  list.SetItemCount(static_cast<int>(rows.Size()));
}

win::MessageResult AnswerRowsNotify(const NMHDR& header, const ListRows& rows) {
  switch (header.code) {
    case LVN_GETDISPINFOA:
      CopyCellText(*reinterpret_cast<NMLVDISPINFOA*>(const_cast<NMHDR*>(&header)), rows);
      return win::Handled(0);
    case LVN_ODFINDITEMA:
      return win::Handled(FindRowA(reinterpret_cast<const NMLVFINDITEMA&>(header), rows));
    case LVN_ODFINDITEMW:
      return win::Handled(FindRowW(reinterpret_cast<const NMLVFINDITEMW&>(header), rows));
    default:
      return win::NotHandled();
  }
}

void CListSorter::Sort(std::size_t column, bool ascending) {
  const int selected = m_list.NextItem(-1, LVNI_SELECTED);
  const int focused = m_list.NextItem(-1, LVNI_FOCUSED);

  const std::vector<std::size_t> from = m_rows.SortBy(column, ascending);

  // The control keeps its marks by place, and the rows have moved under them.
  if (selected < 0 && focused < 0) {
    m_list.Invalidate();
    return;
  }
  const auto placeOf = [&from](int old) {
    const auto found = std::find(from.begin(), from.end(), static_cast<std::size_t>(old));
    return found == from.end() ? -1 : static_cast<int>(found - from.begin());
  };
  m_list.SetItemState(-1, 0, kMarks);
  if (focused >= 0) m_list.SetItemState(placeOf(focused), LVIS_FOCUSED, LVIS_FOCUSED);
  if (selected >= 0) m_list.SetItemState(placeOf(selected), LVIS_SELECTED, LVIS_SELECTED);
  m_list.Invalidate();
}

void SortByColumnClick(HWND list, ListRows& rows, int column, int& lastSortColumn,
                       bool& lastSortAscending) {
  if (column < 0) return;
  const bool ascending = NextSortAscending(column, lastSortColumn, lastSortAscending);
  CListSorter(list, rows).Sort(static_cast<std::size_t>(column), ascending);
  lastSortColumn = column;
  lastSortAscending = ascending;
}
