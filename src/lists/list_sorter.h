#pragma once
// Owner-data list views over the rows a page keeps (row_table.h): the
// control draws and answers LVM_GETITEMTEXT from the page's texts, and a
// sort orders the page's rows, not the control's, which has none.
#include <windows.h>
#include <commctrl.h>

#include <cstddef>

#include "lists/row_table.h"
#include "win/list_view.h"
#include "win/message_result.h"

// Shows `rows` from the top with nothing selected, as a freshly filled list.
void ShowRows(const win::ListView& list, const ListRows& rows);

// The control's questions about its rows (LVN_GETDISPINFO: a cell's text;
// LVN_ODFINDITEM: the row a user typed the start of), answered from `rows`.
// Anything else is left unhandled.
win::MessageResult AnswerRowsNotify(const NMHDR& header, const ListRows& rows);

// Sorts a page's rows by one column and shows them in their new order; the
// selected and focused rows stay selected and focused wherever they went.
class CListSorter {
 public:
  CListSorter(HWND list, ListRows& rows) : m_list(list), m_rows(rows) {}

  void Sort(std::size_t column, bool ascending);

 private:
  win::ListView m_list;
  ListRows& m_rows;
};

// What a page does with a click on its list's column header: the column
// sorted last reverses its direction, any other sorts ascending. The page
// keeps the last column and direction, so they outlive the list's contents.
void SortByColumnClick(HWND list, ListRows& rows, int column, int& lastSortColumn,
                       bool& lastSortAscending);
