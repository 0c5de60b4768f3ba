/*
 * Finds the program's download window by process id, waits for it to report success, and formats a
 * window's screen rectangle as text. WaitForFinishedDownload polls through driver::WaitForValue.
 * On each pass it first turns any open message box into an error. It then scans the process's
 * top-level windows for a visible dialog that has both the Cancel-id button and the progress bar.
 */
#include "tour/tour_windows.h"

#include <stdexcept>

namespace tour {

namespace {

constexpr const char* kDone = "Download DONE! - OK";
constexpr const char* kFailed = "DOWNLOAD ERROR - CANCEL";
// The download window's only button keeps the id of Cancel in every state.
constexpr int kDownloadButton = IDCANCEL;

bool IsDownloadWindow(HWND window) {
  return IsWindowVisible(window) && driver::ClassNameOf(window) == "#32770" &&
         GetDlgItem(window, kDownloadButton) && GetDlgItem(window, IDC_DOWNLOAD_PROGRESS_BAR);
}

}  // namespace

HWND WaitForFinishedDownload(DWORD processId, driver::Duration timeout) {
  return driver::WaitForValue<HWND>(
      [&]() -> std::optional<HWND> {
        for (const auto& box : driver::OpenMessageBoxes(processId))
          throw driver::DriverError("the program says \"" + box.text + "\" (" + box.caption + ")");
        for (HWND window : driver::TopLevelWindowsOf(processId)) {
          if (!IsDownloadWindow(window)) continue;
          const std::string button = driver::TextOf(GetDlgItem(window, kDownloadButton));
          // The first matching window whose button reads done ends the wait, and one showing the
          // failure text throws at once. Any other button text keeps the polling going.
          if (button == kDone) return window;
          if (button == kFailed) throw driver::DriverError("the download window reads " + button);
        }
        return std::nullopt;
      },
      "a download window that reads \"Download DONE! - OK\"", timeout);
}

std::string ScreenRectText(HWND window) {
  const RECT r = driver::WindowRect(window);
  return std::to_string(r.left) + " " + std::to_string(r.top) + " " +
         std::to_string(driver::Width(r)) + " " + std::to_string(driver::Height(r));
}

}  // namespace tour
