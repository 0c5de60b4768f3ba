/*
 * Runs each end-to-end test against a freshly started program. SetUp clears the service and the
 * registry, lets the subclass prepare, then starts the program and finds its main window and
 * search page. TearDown reports message boxes left open before ending the process. The search
 * helpers drive the page's controls and wait on the Search button's enabled state.
 */
#include "driver/app_test.h"

namespace driver {

MainWindow WaitForMainWindow(DWORD processId, Duration timeout) {
  return WaitForValue<MainWindow>(
      [&]() -> std::optional<MainWindow> {
        for (HWND window : TopLevelWindowsOf(processId)) {
          if (!IsWindowVisible(window) || ClassNameOf(window) != "#32770") continue;
          HWND tabs = GetDlgItem(window, IDC_MAIN_TAB);
          // Message boxes are dialogs too; they have no tab control, so they are skipped here.
          if (!tabs || ClassNameOf(tabs) != "SysTabControl32") continue;
          // The page is found among the tab control's children by the query combo it holds, not by
          // its position.
          for (HWND page : ChildrenOf(tabs))
            if (ClassNameOf(page) == "#32770" && GetDlgItem(page, IDC_QUERY_COMBO))
              return MainWindow{window, tabs, page};
        }
        return std::nullopt;
      },
      "the main window with its search page", timeout);
}

void AppTest::SetUp() {
  service_.Reset();
  DeleteRegistryTree(HKEY_CURRENT_USER, kSettingsKey);
  DeleteRegistryTree(HKEY_CURRENT_USER, kInstallKey);
  PrepareWorld();
  StartProgram();
}

void AppTest::StartProgram(std::optional<SIZE> screen) {
  // The running instance ends first, so a second call within one test replaces the program.
  EndProgram();
  StartOptions options;
  if (screen) options.desktop = PrepareVirtualDesktop(screen->cx, screen->cy);
  app_.emplace(WindowsPathOf(linuxExePath_), options);
  // The thread follows onto the virtual desktop only after the process has started on it, since
  // that start creates the desktop.
  if (screen) desktop_.emplace(options.desktop);
  main_ = WaitForMainWindow(app_->Id());
}

void AppTest::TearDown() { EndProgram(); }

void AppTest::EndProgram() {
  if (app_ && app_->Running()) {
    try {
      for (const MessageBoxInfo& box : OpenMessageBoxes(app_->Id()))
        ADD_FAILURE() << "a message box was left open: \"" << box.text << "\" (caption \""
                      << box.caption << "\")";
    } catch (const DriverError& error) {
      ADD_FAILURE() << "while looking for open message boxes: " << error.what();
    }
  }
  // Resetting the optional runs the process destructor, which kills a running program; the desktop
  // is left after that, and main_ drops the old handles.
  app_.reset();
  desktop_.reset();
  main_ = {};
}

HWND AppTest::QueryEdit() const {
  HWND combo = SearchControl(IDC_QUERY_COMBO);
  for (HWND child : ChildrenOf(combo))
    if (ClassNameOf(child) == "Edit") return child;
  throw DriverError("the query box has no edit field");
}

void AppTest::TypeQuery(const std::string& query) const { SetText(QueryEdit(), query); }

void AppTest::Search(const std::string& query) const {
  TypeQuery(query);
  HWND button = SearchControl(IDC_SEARCH_BUTTON);
  // The click disables the button before it returns; the search's end
  // enables it again, after the list and the status line are filled.
  Click(button);
  if (!WaitFor([&] { return IsEnabled(button); }, "the search to end"))
    throw DriverError("the search did not end");
}

void AppTest::StartSearch(const std::string& query) const {
  TypeQuery(query);
  PostClick(SearchControl(IDC_SEARCH_BUTTON));
}

std::string AppTest::StatusLine() const { return TextOf(SearchControl(IDC_SEARCH_STATUS)); }

std::vector<LogEntry> AppTest::SearchRequests() const { return service_.LogFor(SearchUrlPrefix()); }

}  // namespace driver
