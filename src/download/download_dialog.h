#pragma once
// The window of one download: which file comes from which host, a progress
// bar, the bytes so far against the total, the rate and the folder, and one
// button that cancels the transfer and, once it has ended, closes the window.
// Modeless and owned by the main window; it starts its worker when it opens.
//
// Made on the heap, it deletes itself when its window is destroyed: when the
// button closes it after its transfer has ended (a cancelled transfer's
// window hides at once and goes when the worker has cleaned up), or with
// its owner. A download beyond the ones that may run at once says so in
// its window until its turn comes.
#include <windows.h>

#include <ctime>
#include <memory>
#include <string>

#include "download/cancel_event.h"
#include "download/download_manager.h"
#include "win/button.h"
#include "win/dialog_window.h"
#include "win/kernel_handles.h"
#include "win/progress_bar.h"

class CDownloadDialog : public win::DialogWindow {
 public:
  CDownloadDialog(std::string url, DownloadManager& manager);
  ~CDownloadDialog() override;

  // The program is closing: tells the worker to stop, keeping its
  // unfinished file for a later download of the same URL.
  void Stop() const;
  // The manager gives this queued download its slot.
  void StartQueued();

 protected:
  BOOL OnInitDialog() override;
  // Enter has no action here: only the button (or Esc, or the close box)
  // closes the window, and always through OnCancel.
  void OnOK() override {}
  void OnCancel() override;
  win::MessageResult HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) override;
  void OnFinalMessage() override { delete this; }

 private:
  void PlaceAtOwnersClientCorner() const;
  void StartWorker();
  void UpdateControls() const;
  void WidenButton() const;

  void OnSource(const char* text);
  void OnProgress(DWORD bytesSoFar, LPARAM size);
  void OnFailed(const char* reason);
  void OnDone();
  void OnRetrying(const char* text);
  void OnEnded();
  void OnDestroy();
  void Close();

  std::string m_url;
  DownloadManager& m_manager;
  std::time_t m_startTime = 0;
  std::shared_ptr<CancelEvent> m_pCancelEvent;
  win::Button m_btnCancel;
  win::ProgressBar m_progress;
  std::string m_strRate;
  std::string m_strProgress;
  std::string m_strSource;
  std::string m_strDownloadTo;

  win::KernelHandle m_worker;
  bool m_sizeUnknown = false;
  DWORD m_totalBytes = 0;
  bool m_closing = false;
  bool m_started = false;       // a worker was asked for (not still queued)
  bool m_ended = false;         // and has ended, or could not start
  bool m_cancelled = false;     // by the user, while it ran
  bool m_closedByUser = false;  // not with the program
};
