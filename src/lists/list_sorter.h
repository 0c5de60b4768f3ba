#pragma once
// Sorts a list view by one column when its header is clicked. The control
// sorts by item data only, so for one sort every row's item data is replaced
// by a key made from its text in that column, and put back afterwards: the
// list ends up as before except for the order of its rows.
#include <windows.h>

#include <string>
#include <vector>

#include "lists/sort_keys.h"
#include "win/list_view.h"

// The key of a text column: the cell's text, and the row's own item data.
class CTextSortKey {
 public:
  CTextSortKey(std::string text, LPARAM previousData)
      : text(std::move(text)), previousData(previousData) {}
  virtual ~CTextSortKey() = default;

  std::string text;
  LPARAM previousData;
};

// The key of a number or date column: the cell's value, read once per row
// rather than once per comparison.
struct NumberSortKey {
  double value;
  LPARAM previousData;
};

// Lives for one sort. Between construction and destruction the rows' item
// data are key pointers: nothing else may read or change them, nor add or
// remove rows, in that time.
class CListSorter {
 public:
  CListSorter(HWND list, int column, SortKeyKind kind);
  virtual ~CListSorter();

  CListSorter(const CListSorter&) = delete;
  CListSorter& operator=(const CListSorter&) = delete;

  void Sort(bool ascending);

 private:
  void RestoreItemData() const;
  // The key this sorter installed at that address, or null for anything else.
  const CTextSortKey* OwnTextKey(LPARAM data) const;
  const NumberSortKey* OwnNumberKey(LPARAM data) const;

  int m_column;
  win::ListView m_list;
  SortKeyKind m_kind;
  // Reserved to the row count before the first key is made, so the addresses
  // handed to the rows stay valid.
  std::vector<CTextSortKey> m_textKeys;
  std::vector<NumberSortKey> m_numberKeys;
};

// What a page does with a click on its list's column header: the column
// sorted last reverses its direction, any other sorts ascending. The page
// keeps the last column and direction, so they outlive the list's contents.
void SortByColumnClick(HWND list, int column, SortKeyKind kind, int& lastSortColumn,
                       bool& lastSortAscending);
