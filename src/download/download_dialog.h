#pragma once
// The window of one download: which file comes from which host, a progress
// bar, the bytes so far against the total, the rate and the folder, and one
// button that cancels the transfer and, once it has ended, closes the window.
// Modeless and owned by the main window; it starts its worker when it opens.
//
// Made on the heap, it deletes itself when its window is destroyed, which
// happens with its owner: pressing the button only hides it.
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

  // Tells the worker to stop; it removes its unfinished file.
  void Cancel() const;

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
  void OnDestroy();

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
};
