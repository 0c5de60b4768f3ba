#pragma once
// The "Download Folder" tab: the MP3 files in the download folder with their
// size and date, read afresh on every rescan; plays the selected file with
// the program the system has for it, or deletes it after asking.
#include <windows.h>
#include <commctrl.h>

#include <string>

#include "lists/row_table.h"
#include "win/dialog_window.h"
#include "win/list_view.h"

class Page2 : public win::DialogWindow {
 public:
  Page2();

  // Rescans the download folder into the file list. The main window calls it
  // on every tab change.
  void RefreshFileList();

 protected:
  BOOL OnInitDialog() override;
  bool OnButton(int id) override;
  win::MessageResult OnNotify(const NMHDR& header) override;
  void OnPageResize(const win::PageRoom& room) override;

 private:
  void OnRefresh();
  void OnPlay();
  void OnDelete();
  void OnColumnClick(const NMLISTVIEW& click);
  // The full path of the selected row's file; empty when no row is selected.
  std::string SelectedFilePath() const;

  win::ListView m_listFiles;
  // What the list shows, in its order: size ("%dk") and month-day-year date
  // sort by value, names as text.
  RowTable<3> m_files{{SortKeyKind::Number, SortKeyKind::MonthDayYear, SortKeyKind::Text}};
  std::string m_strFolderText;
  // The sort state belongs to the page, so it survives rescans.
  int m_lastSortColumn = -1;
  bool m_lastSortAscending = true;
};
