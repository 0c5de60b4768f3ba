#pragma once
// The program's downloads: each has a window of its own and a worker thread
// behind it. Owned by the main window, which outlives every download window
// (they are owned by it, so they are destroyed before it is). At most
// kMaxRunning transfers run at once; the others wait, in the order they
// were started, each in its open window, until a slot frees.
#include <windows.h>

#include <deque>
#include <optional>
#include <string>
#include <vector>

class CDownloadDialog;

class DownloadManager {
 public:
  static constexpr std::size_t kMaxRunning = 4;

  DownloadManager() = default;
  DownloadManager(const DownloadManager&) = delete;
  DownloadManager& operator=(const DownloadManager&) = delete;

  // Opens a download window for the URL, owned by the top-level window of
  // `from`, which runs the transfer by itself when a slot is free, and
  // waits for one otherwise. Returns at once.
  void Start(HWND from, const std::string& url);

  // At the program's start: partial files nobody came back for in a week go.
  static void RemoveStalePartialFiles(const std::string& folder);

  // The windows tell the manager when they come and go and when their
  // transfers end; user-interface thread only.
  void Add(CDownloadDialog* window);
  // Whether the window may start its transfer now. When not, it is queued
  // and told (StartQueued) when its turn comes.
  bool TakeSlot(CDownloadDialog* window);
  // The window's transfer has ended: its slot goes to the next in line.
  void Finished(CDownloadDialog* window);
  // The window is going: out of the queue, and its slot freed.
  void Remove(CDownloadDialog* window);

  // The program is closing: every worker still running is told to stop and
  // keep its unfinished file, and no queued transfer starts any more.
  void CancelAll();
  // When the waiting for workers to stop ends, the same moment for all of
  // them; set by the first call, which is the start of the closing.
  DWORD ClosingDeadline();

 private:
  void StartNext();

  std::vector<CDownloadDialog*> m_windows;
  std::vector<CDownloadDialog*> m_running;
  std::deque<CDownloadDialog*> m_waiting;
  std::optional<DWORD> m_closingDeadline;
};
