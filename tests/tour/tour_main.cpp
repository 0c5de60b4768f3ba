// A short guided tour of the program for the run command on a machine
// without a display, in two steps with a screenshot after each:
//   tunevolt_tour.exe search <Windows path of tunevolt.exe> <query>
//     starts the program, searches, and leaves it open with its results;
//     prints "pid N", the status line, the rows, and "main-window L T W H".
//   tunevolt_tour.exe download <pid>
//     selects the top row of the results, presses "Download Selected MP3",
//     waits until the download window reads "Download DONE! - OK", and
//     prints "download-window L T W H" and the window's texts.
//   tunevolt_tour.exe search-again <pid> <query>
//     searches again in the running program; prints as "search" does.
#include "driver/app_process.h"
#include "driver/app_test.h"
#include "driver/controls.h"
#include "tour/tour_windows.h"

#include <commctrl.h>
#include <shellapi.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>

namespace {

// Generous: a download of a demo track takes well under a second.
constexpr driver::Duration kDownloadTimeout{60000};

void Line(const std::string& text) {
  std::printf("%s\n", text.c_str());
  std::fflush(stdout);
}

// Types the query (wide, so any script arrives whole) and searches; prints
// the status line and the rows. True when there are rows.
bool SearchIn(const driver::MainWindow& main, const std::wstring& query) {
  HWND combo = driver::ChildById(main.searchPage, IDC_QUERY_COMBO);
  SendMessageW(GetWindow(combo, GW_CHILD), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(query.c_str()));
  // The click disables the button; the search's end enables it again.
  HWND button = driver::ChildById(main.searchPage, IDC_SEARCH_BUTTON);
  driver::Click(button);
  if (!driver::WaitFor([&] { return driver::IsEnabled(button); }, "the search to end"))
    return false;

  Line(driver::TextOf(driver::ChildById(main.searchPage, IDC_SEARCH_STATUS)));
  HWND list = driver::ChildById(main.searchPage, IDC_RESULTS_LIST);
  const int rows = driver::ListViewRowCount(list);
  for (int row = 0; row < rows; ++row)
    Line("  " + driver::ListViewCellText(list, row, 0) + "  " +
         driver::ListViewCellText(list, row, 1) + "  " + driver::ListViewCellText(list, row, 2));
  Line("main-window " + tour::ScreenRectText(main.window));
  return rows > 0;
}

int Search(const std::string& exe, const std::wstring& query) {
  driver::AppProcess app(exe);
  const driver::MainWindow main = driver::WaitForMainWindow(app.Id());
  Line("pid " + std::to_string(app.Id()));
  const bool found = SearchIn(main, query);
  app.Release();
  return found ? 0 : 1;
}

int SearchAgain(DWORD processId, const std::wstring& query) {
  return SearchIn(driver::WaitForMainWindow(processId), query) ? 0 : 1;
}

int Download(DWORD processId) {
  const driver::MainWindow main = driver::WaitForMainWindow(processId);
  HWND list = driver::ChildById(main.searchPage, IDC_RESULTS_LIST);
  if (driver::ListViewRowCount(list) == 0) throw driver::DriverError("the results list is empty");
  // Home selects the top row, as it would from the keyboard.
  driver::PostKey(list, VK_HOME);
  if (!driver::WaitFor([&] { return driver::Send(list, LVM_GETSELECTEDCOUNT) == 1; },
                       "the top row to be selected"))
    throw driver::DriverError("the top row of the results did not become selected");
  Line("downloading " + driver::ListViewCellText(list, 0, 3));
  driver::Click(driver::ChildById(main.searchPage, IDC_DOWNLOAD_SELECTED));

  HWND window = tour::WaitForFinishedDownload(processId, kDownloadTimeout);
  for (int id :
       {IDC_DOWNLOAD_SOURCE, IDC_DOWNLOAD_PROGRESS_TEXT, IDC_DOWNLOAD_TO, IDC_DOWNLOAD_RATE})
    Line("  " + driver::TextOf(GetDlgItem(window, id)));
  Line("download-window " + tour::ScreenRectText(window));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const std::string step = argc > 1 ? argv[1] : "";
    // The query as typed on the command line, in any script.
    int wideCount = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &wideCount);
    const std::wstring query = wide && wideCount == argc ? wide[argc - 1] : L"";
    LocalFree(wide);
    if (step == "search" && argc == 4) return Search(argv[2], query);
    if (step == "search-again" && argc == 4)
      return SearchAgain(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)), query);
    if (step == "download" && argc == 3)
      return Download(static_cast<DWORD>(std::strtoul(argv[2], nullptr, 10)));
    std::fprintf(stderr,
                 "usage: tunevolt_tour search <tunevolt.exe> <query>\n"
                 "       tunevolt_tour search-again <pid> <query>\n"
                 "       tunevolt_tour download <pid>\n");
    return 2;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "tour: %s\n", error.what());
    return 1;
  }
}
