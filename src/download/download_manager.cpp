#include "download/download_manager.h"

#include <algorithm>
#include <chrono>
#include <memory>

#include "download/download_dialog.h"
#include "download/partial_download_file.h"

namespace {

// How long closing the program waits, in all, for running workers to stop.
constexpr DWORD kClosingWaitMs = 3000;
// A partial file untouched for this long is taken as given up.
constexpr std::chrono::hours kPartialFileLifetime{7 * 24};

template <typename List>
void Erase(List& list, CDownloadDialog* window) {
  list.erase(std::remove(list.begin(), list.end(), window), list.end());
}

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

void DownloadManager::RemoveStalePartialFiles(const std::string& folder) {
  ::RemoveStalePartialFiles(folder, kPartialFileLifetime);
}

void DownloadManager::Add(CDownloadDialog* window) { m_windows.push_back(window); }

bool DownloadManager::TakeSlot(CDownloadDialog* window) {
  if (m_closingDeadline) return false;
  if (m_running.size() < kMaxRunning && m_waiting.empty()) {
    m_running.push_back(window);
    return true;
  }
  m_waiting.push_back(window);
  return false;
}

void DownloadManager::Finished(CDownloadDialog* window) {
  Erase(m_running, window);
  StartNext();
}

void DownloadManager::Remove(CDownloadDialog* window) {
  Erase(m_windows, window);
  Erase(m_waiting, window);
  Finished(window);
}

void DownloadManager::StartNext() {
  while (!m_closingDeadline && m_running.size() < kMaxRunning && !m_waiting.empty()) {
    CDownloadDialog* next = m_waiting.front();
    m_waiting.pop_front();
    m_running.push_back(next);
    next->StartQueued();
  }
}

void DownloadManager::CancelAll() {
  for (CDownloadDialog* window : m_windows) window->Stop();
}

DWORD DownloadManager::ClosingDeadline() {
  if (!m_closingDeadline) m_closingDeadline = GetTickCount() + kClosingWaitMs;
  return *m_closingDeadline;
}
