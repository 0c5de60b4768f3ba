#include "downloads_page/downloads_page.h"

#include <shellapi.h>

#include "downloads_page/downloads_page_layout.h"
#include "downloads_page/file_listing.h"
#include "lists/list_sorter.h"
#include "res/resource.h"
#include "settings/download_folder.h"
#include "win/kernel_handles.h"
#include "win/message_box.h"
#include "win/window_text.h"

namespace {

constexpr int kSizeColumn = 0;
constexpr int kDateColumn = 1;
constexpr int kNameColumn = 2;
constexpr DWORD kFilesListExtendedStyle = LVS_EX_FULLROWSELECT;

// The kinds of key each column sorts by: sizes ("%dk") and month-day-year
// dates by their value, names as text.
SortKeyKind SortKindOf(int column) {
  switch (column) {
    case kSizeColumn:
      return SortKeyKind::Number;
    case kDateColumn:
      return SortKeyKind::MonthDayYear;
    default:
      return SortKeyKind::Text;
  }
}

}  // namespace

Page2::Page2() : win::DialogWindow(IDD_DOWNLOADS_PAGE) {}

BOOL Page2::OnInitDialog() {
  m_listFiles.AttachItem(Handle(), IDC_DOWNLOADS_LIST);

  m_strFolderText = "Using Download Folder: " + GetDownloadFolder();
  win::SetWindowTextString(Item(IDC_DOWNLOADS_FOLDER), m_strFolderText);

  // Widths come with the first layout.
  m_listFiles.InsertColumn(kSizeColumn, "Size");
  m_listFiles.InsertColumn(kDateColumn, "Date DL'd");
  m_listFiles.InsertColumn(kNameColumn, "File Name");
  m_listFiles.SetExtendedStyle(0, kFilesListExtendedStyle);

  RefreshFileList();
  return TRUE;
}

bool Page2::OnButton(int id) {
  switch (id) {
    case IDC_DOWNLOADS_REFRESH:
      OnRefresh();
      return true;
    case IDC_DOWNLOADS_PLAY:
      OnPlay();
      return true;
    case IDC_DOWNLOADS_DELETE:
      OnDelete();
      return true;
    default:
      return false;
  }
}

win::MessageResult Page2::OnNotify(const NMHDR& header) {
  if (header.idFrom != IDC_DOWNLOADS_LIST || header.code != LVN_COLUMNCLICK)
    return win::NotHandled();
  OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header));
  return win::Handled(0);
}

void Page2::RefreshFileList() {
  const std::string folder = GetDownloadFolder();
  m_listFiles.DeleteAllItems();

  WIN32_FIND_DATAA entry{};
  const win::FindHandle listing(FindFirstFileA((folder + "\\*.*").c_str(), &entry));
  if (listing) {
    do {
      if (!IsListedFileName(entry.cFileName)) continue;
      // As stored, in UTC: no conversion to local time.
      SYSTEMTIME created{};
      FileTimeToSystemTime(&entry.ftCreationTime, &created);
      const int row =
          m_listFiles.InsertItem(m_listFiles.ItemCount(), FileSizeText(entry.nFileSizeLow));
      if (row < 0) continue;
      m_listFiles.SetItemText(row, kNameColumn, entry.cFileName);
      m_listFiles.SetItemText(row, kDateColumn,
                              FileDateText(created.wMonth, created.wDay, created.wYear));
    } while (FindNextFileA(listing.Get(), &entry));
  }

  // The list keeps its rows in the text order of the sizes, where 1500k
  // comes before 20k; a fresh list is ordered by their value instead.
  CListSorter(m_listFiles.Handle(), kSizeColumn, SortKeyKind::Number).Sort(true);
}

void Page2::OnPageResize(int width, int height) {
  const DownloadsPageLayout layout = ComputeDownloadsPageLayout(width, height);
  MoveItem(Handle(), layout.pageX, layout.pageY, layout.pageWidth, layout.pageHeight);

  const RECT list = m_listFiles.RectInParent();
  MoveItem(m_listFiles.Handle(), list.left, list.top, layout.listWidth, layout.listHeight);

  // The list may not have taken the size asked for, so measure it.
  const RECT measured = m_listFiles.WindowRect();
  const DownloadsColumnWidths columns =
      ComputeDownloadsColumnWidths(measured.right - measured.left);
  m_listFiles.SetColumnWidth(kSizeColumn, columns.size);
  m_listFiles.SetColumnWidth(kDateColumn, columns.date);
  m_listFiles.SetColumnWidth(kNameColumn, columns.name);

  const RECT refresh = win::WindowRef(Item(IDC_DOWNLOADS_REFRESH)).WindowRect();
  const int buttonWidth = refresh.right - refresh.left;
  const int buttonHeight = refresh.bottom - refresh.top;
  MoveItem(Item(IDC_DOWNLOADS_REFRESH), layout.refreshX, layout.buttonsTop, buttonWidth,
           buttonHeight);
  MoveItem(Item(IDC_DOWNLOADS_PLAY), layout.playX, layout.buttonsTop, buttonWidth, buttonHeight);
  MoveItem(Item(IDC_DOWNLOADS_DELETE), layout.deleteX, layout.buttonsTop, buttonWidth,
           buttonHeight);
}

void Page2::OnRefresh() { RefreshFileList(); }

std::string Page2::SelectedFilePath() const {
  const int row = m_listFiles.NextItem(-1, LVNI_SELECTED);
  if (row < 0) return {};
  return GetDownloadFolder() + "\\" + m_listFiles.ItemText(row, kNameColumn);
}

// With no row selected there is no file to hand over; the folder itself
// would be opened instead.
void Page2::OnPlay() {
  const std::string path = SelectedFilePath();
  if (path.empty()) return;
  ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}

void Page2::OnDelete() {
  const std::string path = SelectedFilePath();
  if (path.empty()) return;
  // Modal to the main window, so nothing else happens to the list meanwhile.
  if (win::ShowMessage("Are you sure you want to delete the file:\n" + path, MB_YESNO | MB_ICONSTOP,
                       GetAncestor(Handle(), GA_ROOT)) == IDYES)
    DeleteFileA(path.c_str());
  RefreshFileList();
}

void Page2::OnColumnClick(const NMLISTVIEW& click) {
  SortByColumnClick(m_listFiles.Handle(), click.iSubItem, SortKindOf(click.iSubItem),
                    m_lastSortColumn, m_lastSortAscending);
}
