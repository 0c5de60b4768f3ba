/*
 * Runs the downloads tab. Each rescan reads the download folder into m_files, and the owner-data
 * list draws from m_files through AnswerRowsNotify. The buttons rescan the folder, open the
 * selected file, or delete it after asking and then rescan. A resize places the page, the list,
 * its columns and the buttons, and a header click sorts m_files with a sort state kept by the
 * page.
 */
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

// The column indices are also the places of each row's texts in m_files.
constexpr int kSizeColumn = 0;
constexpr int kDateColumn = 1;
constexpr int kNameColumn = 2;
constexpr DWORD kFilesListExtendedStyle = LVS_EX_FULLROWSELECT;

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
  if (header.idFrom != IDC_DOWNLOADS_LIST) return win::NotHandled();
  // Every other list notification, such as a request for a cell's text, is answered from m_files,
  // because the control holds no rows.
  if (header.code != LVN_COLUMNCLICK) return AnswerRowsNotify(header, m_files);
  OnColumnClick(reinterpret_cast<const NMLISTVIEW&>(header));
  return win::Handled(0);
}

void Page2::RefreshFileList() {
  const std::string folder = GetDownloadFolder();
  m_files.Clear();

  WIN32_FIND_DATAA entry{};
  // A folder that cannot be listed leaves the list empty.
  const win::FindHandle listing(FindFirstFileA((folder + "\\*.*").c_str(), &entry));
  if (listing) {
    do {
      if (!IsListedFileName(entry.cFileName)) continue;
      // As stored, in UTC: no conversion to local time.
      SYSTEMTIME created{};
      FileTimeToSystemTime(&entry.ftCreationTime, &created);
      m_files.Add({FileSizeText(entry.nFileSizeLow),
                   FileDateText(created.wMonth, created.wDay, created.wYear), entry.cFileName});
    } while (FindNextFileA(listing.Get(), &entry));
  }

  // A fresh list is ordered by the sizes' value, smallest first; files of
  // one size keep the folder's order.
  m_files.SortBy(kSizeColumn, true);
  // Only the row count goes to the control, which then asks for the text of each cell it draws.
  ShowRows(m_listFiles, m_files);
}

void Page2::OnPageResize(const win::PageRoom& room) {
  const DownloadsPageLayout layout = ComputeDownloadsPageLayout(room.width, room.height, room.dpi);
  MoveItem(Handle(), layout.pageX, layout.pageY, layout.pageWidth, layout.pageHeight);

  // The list keeps the position it already has, and only its size follows the layout.
  const RECT list = m_listFiles.RectInParent();
  MoveItem(m_listFiles.Handle(), list.left, list.top, layout.listWidth, layout.listHeight);

  // The list may not have taken the size asked for, so measure it.
  const RECT measured = m_listFiles.WindowRect();
  const DownloadsColumnWidths columns =
      ComputeDownloadsColumnWidths(measured.right - measured.left, room.dpi);
  m_listFiles.SetColumnWidth(kSizeColumn, columns.size);
  m_listFiles.SetColumnWidth(kDateColumn, columns.date);
  m_listFiles.SetColumnWidth(kNameColumn, columns.name);

  // All three buttons take the Refresh button's current size; only their positions come from the
  // layout.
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
  // A selected index beyond the rows in m_files counts as no selection.
  if (row < 0 || static_cast<size_t>(row) >= m_files.Size()) return {};
  return GetDownloadFolder() + "\\" + m_files.Text(static_cast<size_t>(row), kNameColumn);
}

// With no row selected there is no file to hand over; the folder itself
// would be opened instead.
void Page2::OnPlay() {
  const std::string path = SelectedFilePath();
  if (path.empty()) return;
  // The system picks the program registered for the file's type.
  ShellExecuteA(nullptr, "open", path.c_str(), nullptr, nullptr, SW_SHOW);
}

void Page2::OnDelete() {
  const std::string path = SelectedFilePath();
  if (path.empty()) return;
  // Modal to the main window, so nothing else happens to the list meanwhile.
  if (win::ShowMessage("Are you sure you want to delete the file:\n" + path, MB_YESNO | MB_ICONSTOP,
                       GetAncestor(Handle(), GA_ROOT)) == IDYES)
    DeleteFileA(path.c_str());
  // The folder is rescanned whatever the answer or the deletion's outcome, so the list shows the
  // folder as it now is.
  RefreshFileList();
}

void Page2::OnColumnClick(const NMLISTVIEW& click) {
  // The page's sort state is passed by reference, so a second click on the same column reverses
  // the direction.
  SortByColumnClick(m_listFiles.Handle(), m_files, click.iSubItem, m_lastSortColumn,
                    m_lastSortAscending);
}
