#include "download/download_dialog.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "download/download_messages.h"
#include "download/download_texts.h"
#include "download/download_worker.h"
#include "res/resource.h"
#include "settings/download_folder.h"
#include "win/dpi_scale.h"
#include "win/window_dpi.h"
#include "win/window_text.h"

namespace {

constexpr char kFailedText[] = "DOWNLOAD ERROR - CANCEL";
constexpr char kDoneText[] = "Download DONE! - OK";
constexpr char kNotStartedText[] = "The download could not be started.";
constexpr int kButtonGrowth = 100;
constexpr DWORD kEndedThreadWaitMs = 5000;
// Waits until the thread has ended or the deadline has passed. A worker may
// be sending this thread a report meanwhile, so sent messages are delivered
// while waiting.
void WaitForThread(HANDLE thread, DWORD deadline) {
  for (;;) {
    const auto left = static_cast<LONG>(deadline - GetTickCount());
    const DWORD timeout = left > 0 ? static_cast<DWORD>(left) : 0;
    const DWORD result = MsgWaitForMultipleObjects(1, &thread, FALSE, timeout, QS_SENDMESSAGE);
    if (result != WAIT_OBJECT_0 + 1) return;
    MSG msg;
    PeekMessageA(&msg, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
  }
}

}  // namespace

CDownloadDialog::CDownloadDialog(std::string url, DownloadManager& manager)
    : win::DialogWindow(IDD_DOWNLOAD_DIALOG), m_url(std::move(url)), m_manager(manager) {}

CDownloadDialog::~CDownloadDialog() { m_manager.Remove(this); }

void CDownloadDialog::Stop() const {
  if (m_pCancelEvent) m_pCancelEvent->SetKeepingFile();
}

void CDownloadDialog::StartQueued() {
  m_strProgress.clear();
  UpdateControls();
  StartWorker();
}

BOOL CDownloadDialog::OnInitDialog() {
  m_btnCancel.AttachItem(Handle(), IDCANCEL);
  m_progress.AttachItem(Handle(), IDC_DOWNLOAD_PROGRESS_BAR);
  PlaceAtOwnersClientCorner();

  m_pCancelEvent = CancelEvent::Create();
  if (m_pCancelEvent) m_pCancelEvent->Reset();
  m_startTime = std::time(nullptr);
  m_strDownloadTo = DownloadToText(GetDownloadFolder());
  // The template's placeholder texts are never seen.
  UpdateControls();

  m_manager.Add(this);
  if (m_manager.TakeSlot(this)) {
    StartWorker();
  } else {
    m_strProgress = WaitingForSlotText();
    UpdateControls();
  }
  return TRUE;
}

// Whatever the system made of the template's position, the window starts
// where its owner's client area does, like every other download window.
void CDownloadDialog::PlaceAtOwnersClientCorner() const {
  HWND owner = GetWindow(Handle(), GW_OWNER);
  if (!owner) return;
  POINT corner{0, 0};
  ClientToScreen(owner, &corner);
  SetWindowPos(Handle(), nullptr, corner.x, corner.y, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDownloadDialog::StartWorker() {
  m_started = true;
  if (m_pCancelEvent) {
    auto job = std::make_unique<DownloadJob>();
    job->dialog = Handle();
    job->url = m_url;
    job->cancelEvent = m_pCancelEvent;
    m_worker = StartDownloadThread(std::move(job));
  }
  if (!m_worker) {
    OnFailed(kNotStartedText);
    OnEnded();
  }
}

void CDownloadDialog::UpdateControls() const {
  win::SetWindowTextString(Item(IDC_DOWNLOAD_RATE), m_strRate);
  win::SetWindowTextString(Item(IDC_DOWNLOAD_PROGRESS_TEXT), m_strProgress);
  win::SetWindowTextString(Item(IDC_DOWNLOAD_SOURCE), m_strSource);
  win::SetWindowTextString(Item(IDC_DOWNLOAD_TO), m_strDownloadTo);
}

win::MessageResult CDownloadDialog::HandleMessage(UINT msg, WPARAM wParam, LPARAM lParam) {
  switch (msg) {
    case WM_DESTROY:
      OnDestroy();
      return win::NotHandled();
    case WM_DOWNLOAD_SOURCE:
      OnSource(reinterpret_cast<const char*>(wParam));
      return win::Handled(0);
    case WM_DOWNLOAD_PROGRESS:
      OnProgress(static_cast<DWORD>(wParam), lParam);
      return win::Handled(0);
    case WM_DOWNLOAD_FAILED:
      OnFailed(reinterpret_cast<const char*>(wParam));
      return win::Handled(0);
    case WM_DOWNLOAD_DONE:
      OnDone();
      return win::Handled(0);
    case WM_DOWNLOAD_RETRYING:
      OnRetrying(reinterpret_cast<const char*>(wParam));
      return win::Handled(0);
    case WM_DOWNLOAD_ENDED:
      OnEnded();
      return win::Handled(0);
    default:
      return win::NotHandled();
  }
}

void CDownloadDialog::OnSource(const char* text) {
  if (m_closing) return;
  m_strSource = text ? text : "";
  UpdateControls();
}

void CDownloadDialog::OnProgress(DWORD bytesSoFar, LPARAM size) {
  if (m_closing) return;
  m_strRate = RateText(bytesSoFar, std::time(nullptr) - m_startTime);

  // The first report only sizes the bar; the texts, the new rate among
  // them, are first shown with the next.
  if (bytesSoFar == 0) {
    m_sizeUnknown = size == kUnknownDownloadSize;
    m_totalBytes = m_sizeUnknown ? 0 : static_cast<DWORD>(size);
    if (m_sizeUnknown) {
      m_progress.SetMarquee(true);
    } else if (m_totalBytes <= INT_MAX) {
      m_progress.SetRange32(0, static_cast<int>(m_totalBytes));
    } else {
      // The bar counts in signed numbers: a size past them goes in tenths
      // of a percent.
      m_progress.SetRange32(0, 1000);
    }
    return;
  }

  if (m_sizeUnknown) {
    m_strProgress = ProgressTextWithoutTotal(bytesSoFar);
  } else {
    m_progress.SetPos(
        m_totalBytes <= INT_MAX
            ? static_cast<int>(bytesSoFar)
            : static_cast<int>(static_cast<ULONGLONG>(bytesSoFar) * 1000 / m_totalBytes));
    m_strProgress = ProgressText(bytesSoFar, m_totalBytes);
  }
  UpdateControls();
}

void CDownloadDialog::OnFailed(const char* reason) {
  if (m_closing) return;
  m_btnCancel.SetText(kFailedText);
  WidenButton();
  if (m_progress.IsMarquee()) m_progress.SetMarquee(false);
  m_progress.SetRange(1, 2);
  m_progress.SetPos(2);
  if (reason) {
    m_strProgress = reason;
    UpdateControls();
  }
}

void CDownloadDialog::OnDone() {
  if (m_closing) return;
  m_btnCancel.SetText(kDoneText);
  WidenButton();
  // A bar that ran without an end now shows the end.
  if (m_progress.IsMarquee()) {
    m_progress.SetMarquee(false);
    m_progress.SetRange32(0, 1);
    m_progress.SetPos(1);
  }
}

// 100 pixels wider (at 96 DPI), about its centre.
void CDownloadDialog::WidenButton() const {
  const RECT rc = m_btnCancel.RectInParent();
  const int growth = win::ScaleForDpi(kButtonGrowth, win::WindowDpi(Handle()));
  MoveWindow(m_btnCancel.Handle(), rc.left - growth / 2, rc.top, rc.right - rc.left + growth,
             rc.bottom - rc.top, TRUE);
}

void CDownloadDialog::OnRetrying(const char* text) {
  if (m_closing || !text) return;
  m_strProgress = text;
  UpdateControls();
}

// The worker's thread has ended (or never started): its handle goes now,
// not with the program, and its slot goes to the next download waiting.
void CDownloadDialog::OnEnded() {
  if (m_ended) return;
  m_ended = true;
  if (m_worker) {
    // Posted as the thread's last act, so the wait is for its return only.
    WaitForSingleObject(m_worker.Get(), kEndedThreadWaitMs);
    m_worker.Reset();
  }
  m_manager.Finished(this);
  if (m_cancelled) Close();
}

// A window whose transfer has ended, or never began, goes at once; one
// still running is told to stop and hidden, and goes when its worker has
// ended, having removed its unfinished file.
void CDownloadDialog::OnCancel() {
  if (m_ended || !m_started) {
    Close();
    return;
  }
  m_cancelled = true;
  if (m_pCancelEvent) m_pCancelEvent->Set();
  ShowWindow(Handle(), SW_HIDE);
}

void CDownloadDialog::Close() {
  m_closedByUser = true;
  DestroyWindow();
}

// Destroyed by the user's closing, the window has no worker left. Destroyed
// with its owner, the program is closing: every worker still running is
// told to stop, keeping its unfinished file for a later download of the
// same URL, and each window waits for its own (all within one deadline).
void CDownloadDialog::OnDestroy() {
  m_closing = true;
  if (m_closedByUser) return;
  const DWORD deadline = m_manager.ClosingDeadline();
  m_manager.CancelAll();
  if (m_worker) WaitForThread(m_worker.Get(), deadline);
}
