#include "download/download_manager.h"

#include <algorithm>
#include <memory>

#include "download/download_dialog.h"

namespace {

// How long closing the program waits, in all, for running workers to stop
// and remove their unfinished files.
constexpr DWORD kClosingWaitMs = 3000;

}  // namespace

void DownloadManager::Start(HWND from, const std::string& url) {
  // Owned by the main window, so the window lives until the program closes
  // and no longer than that.
  HWND owner = from ? GetAncestor(from, GA_ROOT) : nullptr;
  auto dialog = std::make_unique<CDownloadDialog>(url, *this);
  if (!dialog->Create(owner)) return;
  // The window deletes itself when it is destroyed.
  CDownloadDialog* window = dialog.release();
  ShowWindow(window->Handle(), SW_SHOW);
}

void DownloadManager::Add(CDownloadDialog* window) { m_windows.push_back(window); }

void DownloadManager::Remove(CDownloadDialog* window) {
  m_windows.erase(std::remove(m_windows.begin(), m_windows.end(), window), m_windows.end());
}

void DownloadManager::CancelAll() const {
  for (CDownloadDialog* window : m_windows) window->Cancel();
}

DWORD DownloadManager::ClosingDeadline() {
  if (!m_closingDeadline) m_closingDeadline = GetTickCount() + kClosingWaitMs;
  return *m_closingDeadline;
}
