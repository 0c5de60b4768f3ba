#include "download/start_download.h"

#include <memory>

#include "app/main_window.h"
#include "download/download_dialog.h"

void StartDownload(HWND parent, const std::string& url) {
  // Owned by the main window, as any window made without a parent of its
  // own, so it lives until the program closes and no longer than that.
  HWND owner = GetMainWindow();
  if (!owner && parent) owner = GetAncestor(parent, GA_ROOT);

  auto dialog = std::make_unique<CDownloadDialog>(url);
  if (!dialog->Create(owner)) return;
  // The window deletes itself when it is destroyed.
  CDownloadDialog* window = dialog.release();
  ShowWindow(window->Handle(), SW_SHOW);
}
