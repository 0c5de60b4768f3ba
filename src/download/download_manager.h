#pragma once
// The program's downloads: each has a window of its own and a worker thread
// behind it. Owned by the main window, which outlives every download window
// (they are owned by it, so they are destroyed before it is).
#include <windows.h>

#include <optional>
#include <string>
#include <vector>

class CDownloadDialog;

class DownloadManager {
 public:
  DownloadManager() = default;
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // Opens a download window for the URL, owned by the top-level window of
  // `from`, which runs the transfer by itself. Returns at once.
  void Start(HWND from, const std::string& url);

  // The windows tell the manager when they come and go; user-interface
  // thread only.
  void Add(CDownloadDialog* window);
  void Remove(CDownloadDialog* window);

  // The program is closing: every worker still running is told to stop.
  void CancelAll() const;
  // When the waiting for workers to stop ends, the same moment for all of
  // them; set by the first call, which is the start of the closing.
  DWORD ClosingDeadline();

 private:
  std::vector<CDownloadDialog*> m_windows;
  std::optional<DWORD> m_closingDeadline;
};
