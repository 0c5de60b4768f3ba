#include "download/download_worker.h"

#include <process.h>
#include <wininet.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "download/download_messages.h"
#include "download/download_texts.h"
#include "download/download_url.h"
#include "download/local_file_name.h"
#include "download/partial_download_file.h"
#include "download/progress_pacer.h"
#include "net/http_request.h"
#include "net/internet_error_text.h"
#include "settings/download_folder.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "MP";
// What one read may take: whatever has arrived, up to this much.
constexpr DWORD kMaxRead = 64 * 1024;

// The worker's side of the messages in download_messages.h.
class Reporter {
 public:
  explicit Reporter(HWND dialog) : m_dialog(dialog) {}

  void Source(const std::string& text) const {
    Send(WM_DOWNLOAD_SOURCE, reinterpret_cast<WPARAM>(text.c_str()), 0);
  }
  void Size(std::optional<std::uint64_t> total) const {
    Send(WM_DOWNLOAD_PROGRESS, 0, SizeParam(total));
  }
  void Progress(std::uint64_t bytesSoFar, std::optional<std::uint64_t> total) const {
    const auto reported = static_cast<WPARAM>(std::min<std::uint64_t>(bytesSoFar, UINT32_MAX));
    Send(WM_DOWNLOAD_PROGRESS, reported, SizeParam(total));
  }
  void Failed(const std::string& reason) const {
    Send(WM_DOWNLOAD_FAILED, reinterpret_cast<WPARAM>(reason.c_str()), 0);
  }
  void FailedWithoutReason() const { Send(WM_DOWNLOAD_FAILED, 0, 0); }
  void Done() const { Send(WM_DOWNLOAD_DONE, 0, 0); }

 private:
  static LPARAM SizeParam(std::optional<std::uint64_t> total) {
    if (!total || *total >= UINT32_MAX) return kUnknownDownloadSize;
    return static_cast<LPARAM>(static_cast<DWORD>(*total));
  }
  void Send(UINT message, WPARAM wParam, LPARAM lParam) const {
    SendMessageA(m_dialog, message, wParam, lParam);
  }

  HWND m_dialog;
};

// How a transfer ended. Everything it opened is closed by then.
struct Outcome {
  enum class Kind { Complete, Cancelled, NetworkError, FileError, HttpStatus, CutShort };
  Kind kind = Kind::Complete;
  DWORD error = 0;  // the system's code; for CutShort, 0 when the body just ended
  DWORD status = 0;
  std::uint64_t bytes = 0;             // CutShort: what came
  std::optional<std::uint64_t> total;  // CutShort: what was announced
};

Outcome Ended(Outcome::Kind kind, DWORD error = 0) {
  Outcome outcome;
  outcome.kind = kind;
  outcome.error = error;
  return outcome;
}

Outcome WithLastError(Outcome::Kind kind) { return Ended(kind, GetLastError()); }

Outcome AnsweredWith(DWORD status) {
  Outcome outcome = Ended(Outcome::Kind::HttpStatus);
  outcome.status = status;
  return outcome;
}

// The body ended early: with an error (Windows), or as if it were complete
// (Wine, where only the count tells).
Outcome CutShort(DWORD error, std::uint64_t bytes, std::optional<std::uint64_t> total) {
  Outcome outcome = Ended(Outcome::Kind::CutShort, error);
  outcome.bytes = bytes;
  outcome.total = total;
  return outcome;
}

Outcome Transfer(const UrlParts& url, const std::string& folder, const std::string& name,
                 const Reporter& report, const CancelEvent& cancelEvent) {
  // The file goes to the download folder, not the Internet cache, and comes
  // from the server, not from there.
  HttpGet http(kUserAgent, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD);
  if (!http.Send(url)) return Ended(Outcome::Kind::NetworkError, http.Error());
  if (http.Status() != HTTP_STATUS_OK) return AnsweredWith(http.Status());
  HINTERNET request = http.Request();

  const std::optional<std::uint64_t> total = http.ContentLength();
  report.Size(total);

  std::optional<PartialDownloadFile> file = PartialDownloadFile::Create(folder);
  if (!file) return WithLastError(Outcome::Kind::FileError);

  ProgressPacer pacer(ProgressPacer::Clock::now());
  std::vector<char> buffer(kMaxRead);
  std::uint64_t bytesSoFar = 0;
  for (;;) {
    // Waits for the next bytes, then takes all that came: a full buffer is
    // not waited for, so the window moves with the network.
    DWORD available = 0;
    if (!InternetQueryDataAvailable(request, &available, 0, 0))
      return CutShort(GetLastError(), bytesSoFar, total);
    if (available == 0) break;
    DWORD read = 0;
    if (!InternetReadFile(request, buffer.data(), std::min(available, kMaxRead), &read))
      return CutShort(GetLastError(), bytesSoFar, total);
    if (read == 0) break;
    if (!file->Write(buffer.data(), read)) return WithLastError(Outcome::Kind::FileError);
    bytesSoFar += read;

    const auto now = ProgressPacer::Clock::now();
    if (pacer.IsDue(bytesSoFar, total, now)) {
      report.Progress(bytesSoFar, total);
      pacer.Reported(bytesSoFar, now);
    }
    if (cancelEvent.IsSet()) return Ended(Outcome::Kind::Cancelled);
  }
  if (pacer.HasUnreported(bytesSoFar)) report.Progress(bytesSoFar, total);

  if (total && bytesSoFar < *total) return CutShort(0, bytesSoFar, total);

  http.Close();
  if (!file->Commit(folder, name)) return WithLastError(Outcome::Kind::FileError);
  return Ended(Outcome::Kind::Complete);
}

// The platform's words for the error, when it has any, in a box of the
// worker's own.
void ShowErrorText(DWORD error) {
  const std::string text = error ? SystemErrorText(error) : std::string();
  if (!text.empty()) win::ShowMessage(text);
}

void Tell(const Reporter& report, const Outcome& outcome) {
  switch (outcome.kind) {
    case Outcome::Kind::Complete:
      report.Done();
      return;
    case Outcome::Kind::Cancelled:
      // The window is closing and asked for nothing more.
      return;
    case Outcome::Kind::HttpStatus:
      report.Failed(HttpStatusText(outcome.status));
      return;
    case Outcome::Kind::CutShort: {
      report.Failed(outcome.total ? CutShortText(outcome.bytes, *outcome.total)
                                  : CutShortText(outcome.bytes));
      ShowErrorText(outcome.error);
      return;
    }
    case Outcome::Kind::FileError:
      report.Failed(FileErrorText());
      ShowErrorText(outcome.error);
      return;
    case Outcome::Kind::NetworkError: {
      const std::string text = SystemErrorText(outcome.error);
      if (text.empty())
        report.FailedWithoutReason();
      else
        win::ShowMessage(text);
      return;
    }
  }
}

}  // namespace

void DownloadUrlToFile(HWND dialog, const std::string& url, const CancelEvent& cancelEvent) {
  const std::optional<UrlParts> parts = CrackDownloadUrl(url);
  if (!parts) {
    win::ShowMessage("ERROR: Badly formed URL");
    return;
  }
  const Reporter report(dialog);
  report.Source(FileNameOfObject(parts->object) + " from " + parts->host);

  const std::string folder = GetDownloadFolder();
  const std::optional<std::string> name =
      // Decoded names are UTF-8: only readable where that is the code page.
      SafeLocalFileName(parts->object, LocalNameRoom(folder.size()), GetACP() == CP_UTF8);
  if (!name) {
    report.Failed(NoFileNameText());
    return;
  }
  Tell(report, Transfer(*parts, folder, *name, report, cancelEvent));
}

unsigned __stdcall DownloadThreadProc(void* parameter) {
  const std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
  DownloadUrlToFile(job->dialog, job->url, *job->cancelEvent);
  return 0;
}

win::KernelHandle StartDownloadThread(std::unique_ptr<DownloadJob> job) {
  const uintptr_t thread = _beginthreadex(nullptr, 0, &DownloadThreadProc, job.get(), 0, nullptr);
  if (thread == 0) return {};
  job.release();  // the thread owns it now
  return win::KernelHandle(reinterpret_cast<HANDLE>(thread));
}
