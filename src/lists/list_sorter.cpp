#include "lists/list_sorter.h"

#include <functional>
#include <utility>

namespace {

// The list hands each comparison the two rows' item data, which during a
// sort are pointers to their keys. The sort parameter is not used.

const CTextSortKey& TextKey(LPARAM data) { return *reinterpret_cast<const CTextSortKey*>(data); }

double NumberKey(LPARAM data) { return reinterpret_cast<const NumberSortKey*>(data)->value; }

int CALLBACK CompareTextAscending(LPARAM a, LPARAM b, LPARAM) {
  return CompareSortText(TextKey(a).text, TextKey(b).text);
}

int CALLBACK CompareTextDescending(LPARAM a, LPARAM b, LPARAM) {
  return CompareSortText(TextKey(b).text, TextKey(a).text);
}

int CALLBACK CompareNumberAscending(LPARAM a, LPARAM b, LPARAM) {
  return CompareSortNumbers(NumberKey(a), NumberKey(b));
}

int CALLBACK CompareNumberDescending(LPARAM a, LPARAM b, LPARAM) {
  return CompareSortNumbers(NumberKey(b), NumberKey(a));
}

template <typename Key>
const Key* FindOwnKey(const std::vector<Key>& keys, LPARAM data) {
  const auto* key = reinterpret_cast<const Key*>(data);
  const std::less<const Key*> before;
  if (keys.empty() || before(key, keys.data()) || !before(key, keys.data() + keys.size()))
    return nullptr;
  return key;
}

}  // namespace

CListSorter::CListSorter(HWND list, int column, SortKeyKind kind)
    : m_column(column), m_list(list), m_kind(kind) {
  const int count = m_list.ItemCount();
  if (count <= 0) return;
  if (m_kind == SortKeyKind::Text)
    m_textKeys.reserve(static_cast<size_t>(count));
  else
    m_numberKeys.reserve(static_cast<size_t>(count));

  try {
    for (int row = 0; row < count; ++row) {
      const LPARAM previous = m_list.ItemData(row);
      std::string text = m_list.ItemText(row, m_column);
      LPARAM key = 0;
      if (m_kind == SortKeyKind::Text) {
        key = reinterpret_cast<LPARAM>(&m_textKeys.emplace_back(std::move(text), previous));
      } else {
        key = reinterpret_cast<LPARAM>(
            &m_numberKeys.emplace_back(NumberSortKey{NumericSortValue(m_kind, text), previous}));
      }
      m_list.SetItemData(row, key);
    }
  } catch (...) {
    // No destructor runs for a half-built sorter, and the keys die with it.
    RestoreItemData();
    throw;
  }
}

CListSorter::~CListSorter() { RestoreItemData(); }

// The keys are freed with the vectors; the rows get their own data back.
void CListSorter::RestoreItemData() const {
  const int count = m_list.ItemCount();
  for (int row = 0; row < count; ++row) {
    const LPARAM data = m_list.ItemData(row);
    if (const CTextSortKey* key = OwnTextKey(data)) {
      m_list.SetItemData(row, key->previousData);
    } else if (const NumberSortKey* number = OwnNumberKey(data)) {
      m_list.SetItemData(row, number->previousData);
    }
  }
}

void CListSorter::Sort(bool ascending) {
  PFNLVCOMPARE compare = nullptr;
  if (m_kind == SortKeyKind::Text)
    compare = ascending ? CompareTextAscending : CompareTextDescending;
  else
    compare = ascending ? CompareNumberAscending : CompareNumberDescending;
  m_list.SortItems(compare, 0);
}

const CTextSortKey* CListSorter::OwnTextKey(LPARAM data) const {
  return FindOwnKey(m_textKeys, data);
}

const NumberSortKey* CListSorter::OwnNumberKey(LPARAM data) const {
  return FindOwnKey(m_numberKeys, data);
}

void SortByColumnClick(HWND list, int column, SortKeyKind kind, int& lastSortColumn,
                       bool& lastSortAscending) {
  const bool ascending = NextSortAscending(column, lastSortColumn, lastSortAscending);
  {
    CListSorter sorter(list, column, kind);
    sorter.Sort(ascending);
  }
  lastSortColumn = column;
  lastSortAscending = ascending;
}
