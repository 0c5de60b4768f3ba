#include "download/download_worker.h"

#include <process.h>
#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

#include "download/download_messages.h"
#include "download/download_texts.h"
#include "download/download_url.h"
#include "download/local_file_name.h"
#include "download/partial_download_file.h"
#include "download/progress_pacer.h"
#include "download/transfer_policy.h"
#include "net/http_headers.h"
#include "net/http_request.h"
#include "net/internet_error_text.h"
#include "settings/download_folder.h"
#include "win/message_box.h"

namespace {

constexpr char kUserAgent[] = "MP";
constexpr auto kCancelCheckInterval = std::chrono::milliseconds(20);
// Bytes that came while a report was not yet due are shown once the link
// has been quiet this long: on a slow link that keeps the reports close to
// the pacer's interval instead of up to twice it apart.
constexpr auto kQuietReportDelay = std::chrono::milliseconds(50);
constexpr int kMaxStartOvers = 2;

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
  void Retrying(const std::string& text) const {
    Send(WM_DOWNLOAD_RETRYING, reinterpret_cast<WPARAM>(text.c_str()), 0);
  }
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
  enum class Kind { Complete, Cancelled, NetworkError, FileError, HttpStatus, CutShort, Stalled };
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

// What one request came to: an end, or a reason to try again.
struct Attempt {
  enum class Kind { Ended, StartOver, Retry };
  Kind kind = Kind::Ended;
  Outcome outcome;  // Ended; for Retry, what to tell when no retry is left
  RetryReason reason = RetryReason::ConnectionLost;
  std::optional<std::chrono::seconds> retryAfter;
};

Attempt EndedWith(Outcome outcome) {
  Attempt attempt;
  attempt.outcome = std::move(outcome);
  return attempt;
}

Attempt StartingOver() {
  Attempt attempt;
  attempt.kind = Attempt::Kind::StartOver;
  return attempt;
}

Attempt RetryAfterFailure(RetryReason reason, Outcome outcome,
                          std::optional<std::chrono::seconds> retryAfter = std::nullopt) {
  return {Attempt::Kind::Retry, std::move(outcome), reason, retryAfter};
}

// A read that waited out the receive timeout: Windows' Internet library
// says so in its own words, Wine's passes on the socket's (WSAETIMEDOUT).
bool IsTimeout(DWORD error) { return error == ERROR_INTERNET_TIMEOUT || error == WSAETIMEDOUT; }

// Failures of the connection itself that the network may heal; the rest
// (a refused name, a URL the platform will not take) say something about
// the address.
bool IsTransientNetworkError(DWORD error) {
  switch (error) {
    case ERROR_INTERNET_CONNECTION_RESET:
    case ERROR_INTERNET_CONNECTION_ABORTED:
    case ERROR_INTERNET_CANNOT_CONNECT:
    case ERROR_INTERNET_OPERATION_CANCELLED:
    case ERROR_HTTP_INVALID_SERVER_RESPONSE:
      return true;
    default:
      return IsTimeout(error);
  }
}

using Clock = std::chrono::steady_clock;

// What stays the same over the attempts of one download.
struct TransferContext {
  const UrlParts& url;
  const std::string& urlText;
  const Reporter& report;
  const CancelEvent& cancel;
  const TransferTimings& timings;
  PartialDownloadFile& file;
  // The size the window was last given, so a new one is told once.
  bool sizeReported = false;
  std::optional<std::uint64_t> reportedSize;
};

// One request: for the whole file, or for the bytes the partial file lacks.
Attempt TryOnce(TransferContext& transfer) {
  PartialDownloadFile& file = transfer.file;
  const std::uint64_t have = file.Size();
  const bool ranged = have > 0 && file.Info();
  std::string headers;
  if (ranged) {
    headers += "Range: bytes=" + std::to_string(have) + "-\r\nIf-Range: " + file.Info()->validator +
               "\r\n";
  }

  // The file goes to the download folder, not the Internet cache, and comes
  // from the server, not from there.
  HttpGet http(kUserAgent, INTERNET_FLAG_NO_CACHE_WRITE | INTERNET_FLAG_RELOAD);
  // The stall is timed here; the platform's own timeout only ends what a
  // cancel left behind on its threads.
  http.SetReceiveTimeout(static_cast<DWORD>(transfer.timings.stall.count()));
  http.SetCancelEvent(transfer.cancel.Handle());
  if (!http.Send(transfer.url, headers)) {
    if (transfer.cancel.IsSet()) return EndedWith(Ended(Outcome::Kind::Cancelled));
    const Outcome failed = Ended(Outcome::Kind::NetworkError, http.Error());
    if (IsTransientNetworkError(http.Error()))
      return RetryAfterFailure(
          IsTimeout(http.Error()) ? RetryReason::Stalled : RetryReason::ConnectionLost, failed);
    return EndedWith(failed);
  }

  const DWORD status = http.Status();
  std::optional<ContentRange> range;
  if (const auto text = http.Header("Content-Range")) range = ParseContentRange(*text);
  std::optional<std::uint64_t> total;
  switch (UseOfAnswer(status, ranged ? have : 0, ranged ? file.Info()->total : 0, range)) {
    case AnswerUse::Status: {
      if (!IsRetriedStatus(status)) return EndedWith(AnsweredWith(status));
      std::optional<std::chrono::seconds> retryAfter;
      if (const auto text = http.Header("Retry-After")) retryAfter = ParseRetryAfter(*text);
      return RetryAfterFailure(RetryReason::ServerStatus, AnsweredWith(status), retryAfter);
    }
    case AnswerUse::StartOver:
      return StartingOver();
    case AnswerUse::Append:
      total = file.Info()->total;
      break;
    case AnswerUse::Whole: {
      if (have > 0 && !file.StartOver()) return EndedWith(WithLastError(Outcome::Kind::FileError));
      total = http.ContentLength();
      const auto validator = ResumeValidator(http.Header("ETag"), http.Header("Last-Modified"));
      if (total && validator) file.SetInfo({transfer.urlText, *validator, *total});
      break;
    }
  }

  if (!transfer.sizeReported || transfer.reportedSize != total) {
    transfer.report.Size(total);
    transfer.sizeReported = true;
    transfer.reportedSize = total;
  }
  if (file.Size() > 0) transfer.report.Progress(file.Size(), total);

  std::uint64_t held = file.Size();
  ProgressPacer pacer(Clock::now());
  pacer.Reported(held, Clock::now());
  auto lastByte = Clock::now();
  auto lastCancelCheck = lastByte;
  DWORD readError = 0;
  for (bool reading = true; reading;) {
    const auto quiet =
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - lastByte);
    std::string_view piece;
    // Bytes not yet shown are shown once the link has been quiet for a
    // moment, so a window never lags what is on disk for long.
    const bool unreported = pacer.HasUnreported(held);
    const auto wait = unreported ? std::min<std::chrono::milliseconds>(
                                       kQuietReportDelay, transfer.timings.stall - quiet)
                                 : transfer.timings.stall - quiet;
    const HttpGet::Read read = quiet >= transfer.timings.stall
                                   ? HttpGet::Read::Quiet
                                   : http.ReadSome(static_cast<DWORD>(wait.count()), piece);
    if (read == HttpGet::Read::Quiet && unreported && quiet + wait < transfer.timings.stall) {
      transfer.report.Progress(held, total);
      pacer.Reported(held, Clock::now());
      continue;
    }
    switch (read) {
      case HttpGet::Read::Bytes:
        break;
      case HttpGet::Read::End:
        reading = false;
        continue;
      case HttpGet::Read::Failed:
        readError = http.Error();
        reading = false;
        continue;
      case HttpGet::Read::Quiet:
        readError = ERROR_INTERNET_TIMEOUT;
        reading = false;
        continue;
      case HttpGet::Read::Cancelled:
        return EndedWith(Ended(Outcome::Kind::Cancelled));
    }
    const auto now = Clock::now();
    lastByte = now;
    if (!file.Write(piece.data(), static_cast<DWORD>(piece.size())))
      return EndedWith(WithLastError(Outcome::Kind::FileError));
    held += piece.size();

    if (pacer.IsDue(held, total, now)) {
      transfer.report.Progress(held, total);
      pacer.Reported(held, now);
    }
    // While bytes keep coming no wait sees the event: looking at it costs a
    // system call, and a few times a second is as prompt as a person can
    // tell.
    if (now - lastCancelCheck >= kCancelCheckInterval) {
      lastCancelCheck = now;
      if (transfer.cancel.IsSet()) return EndedWith(Ended(Outcome::Kind::Cancelled));
    }
  }
  if (pacer.HasUnreported(file.Size())) transfer.report.Progress(file.Size(), total);
  if (transfer.cancel.IsSet()) return EndedWith(Ended(Outcome::Kind::Cancelled));

  // Every byte announced has come, whatever the last read said; without a
  // length only a clean end says so.
  if (total ? file.Size() >= *total : readError == 0)
    return EndedWith(Ended(Outcome::Kind::Complete));
  // A body without a length that broke off cannot be told from one that
  // ended, but for the error.
  if (IsTimeout(readError))
    return RetryAfterFailure(RetryReason::Stalled, Ended(Outcome::Kind::Stalled));
  return RetryAfterFailure(RetryReason::ConnectionLost, CutShort(readError, file.Size(), total));
}

// A failure that a later download of the same URL may continue from keeps
// its bytes; the rest leave nothing.
bool KeepsBytes(const Outcome& outcome) {
  return outcome.kind == Outcome::Kind::CutShort || outcome.kind == Outcome::Kind::Stalled ||
         (outcome.kind == Outcome::Kind::NetworkError && IsTransientNetworkError(outcome.error)) ||
         (outcome.kind == Outcome::Kind::HttpStatus && IsRetriedStatus(outcome.status));
}

Outcome Transfer(const UrlParts& url, const std::string& urlText, const std::string& folder,
                 const std::string& name, const Reporter& report, const CancelEvent& cancel,
                 const TransferTimings& timings) {
  std::optional<PartialDownloadFile> file = PartialDownloadFile::Open(folder, urlText);
  if (!file) return WithLastError(Outcome::Kind::FileError);
  TransferContext transfer{url, urlText, report, cancel, timings, *file, false, std::nullopt};

  int retries = 0;
  int startOvers = 0;
  for (;;) {
    const Attempt attempt = TryOnce(transfer);
    Outcome outcome = attempt.outcome;
    if (attempt.kind == Attempt::Kind::StartOver) {
      if (!file->StartOver()) return WithLastError(Outcome::Kind::FileError);
      // A server that answers every request for the whole with a range is
      // not one to argue with.
      if (++startOvers <= kMaxStartOvers) continue;
      outcome = AnsweredWith(206);
    } else if (attempt.kind == Attempt::Kind::Retry) {
      if (const auto wait = RetryWait(timings, retries, attempt.retryAfter)) {
        ++retries;
        report.Retrying(RetryingText(attempt.reason, attempt.outcome.status, *wait, retries,
                                     timings.maxRetries));
        if (!cancel.WaitFor(static_cast<DWORD>(wait->count()))) continue;
        outcome = Ended(Outcome::Kind::Cancelled);
      }
    }

    switch (outcome.kind) {
      case Outcome::Kind::Complete:
        if (!file->Commit(folder, name)) return WithLastError(Outcome::Kind::FileError);
        return outcome;
      case Outcome::Kind::Cancelled:
        if (!cancel.KeepsFile() || !file->Info() || file->Size() == 0) file->Discard();
        return outcome;
      default:
        // Bytes without a record of what they are could never be continued.
        if (!KeepsBytes(outcome) || !file->Info() || file->Size() == 0) file->Discard();
        return outcome;
    }
  }
}

// The platform's words for the error, when it has any, in a box of the
// worker's own.
void ShowErrorText(DWORD error) {
  const std::string text = error ? SystemErrorText(error) : std::string();
  if (!text.empty()) win::ShowMessage(text);
}

void Tell(const Reporter& report, const Outcome& outcome, std::chrono::milliseconds stall) {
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
    case Outcome::Kind::Stalled:
      report.Failed(StalledText(stall));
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

void DownloadUrlToFile(HWND dialog, const std::string& url, const CancelEvent& cancelEvent,
                       const TransferTimings& timings) {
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
  Tell(report, Transfer(*parts, url, folder, *name, report, cancelEvent, timings), timings.stall);
}

unsigned __stdcall DownloadThreadProc(void* parameter) {
  const std::unique_ptr<DownloadJob> job(static_cast<DownloadJob*>(parameter));
  DownloadUrlToFile(job->dialog, job->url, *job->cancelEvent, job->timings);
  PostMessageA(job->dialog, WM_DOWNLOAD_ENDED, 0, 0);
  return 0;
}

win::KernelHandle StartDownloadThread(std::unique_ptr<DownloadJob> job) {
  const uintptr_t thread = _beginthreadex(nullptr, 0, &DownloadThreadProc, job.get(), 0, nullptr);
  if (thread == 0) return {};
  job.release();  // the thread owns it now
  return win::KernelHandle(reinterpret_cast<HANDLE>(thread));
}
