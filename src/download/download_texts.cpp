/*
 * Builds the download window's texts, with byte counts truncated to 1000-byte kilobytes and waits
 * rounded up to whole seconds.
 */
#include "download/download_texts.h"

#include <algorithm>

namespace {

// Truncated: 1999 bytes give "1k".
std::string Kilobytes(std::uint64_t bytes) { return std::to_string(bytes / 1000) + "k"; }

// Rounded up: a wait of 300 ms is not "0 s".
std::string WholeSeconds(std::chrono::milliseconds time) {
  // A negative wait is shown as 0 s.
  const auto ms = std::max<std::chrono::milliseconds::rep>(time.count(), 0);
  // Adding 999 rounds up: 300 ms gives 1, 1000 ms gives 1, 1001 ms gives 2.
  return std::to_string((ms + 999) / 1000);
}

}  // namespace

std::string RateText(std::uint64_t bytesSoFar, std::int64_t elapsedSeconds) {
  // Whole numbers divided, so "%.f" of the result has nothing to round.
  const std::uint64_t rate =
      elapsedSeconds > 0 ? bytesSoFar / 1000 / static_cast<std::uint64_t>(elapsedSeconds) : 0;
  return std::to_string(rate) + " kb/sec";
}

std::string ProgressText(std::uint64_t bytesSoFar, std::uint64_t totalBytes) {
  return Kilobytes(bytesSoFar) + " of " + Kilobytes(totalBytes) + " bytes transfered.";
}

std::string ProgressTextWithoutTotal(std::uint64_t bytesSoFar) {
  return Kilobytes(bytesSoFar) + " bytes transfered.";
}

std::string DownloadToText(const std::string& folder) {
  constexpr std::size_t kShown = 30;
  // A 40-character path keeps only its last 30 characters after the dots; a 20-character path is
  // kept whole.
  return "..." + (folder.size() > kShown ? folder.substr(folder.size() - kShown) : folder);
}

std::string NoFileNameText() { return "The URL names no file to save."; }

std::string CutShortText(std::uint64_t bytesSoFar, std::uint64_t totalBytes) {
  return "Cut off at " + Kilobytes(bytesSoFar) + " of " + Kilobytes(totalBytes) + " bytes.";
}

std::string CutShortText(std::uint64_t bytesSoFar) {
  return "Cut off at " + Kilobytes(bytesSoFar) + " bytes.";
}

std::string HttpStatusText(unsigned long status) {
  return "The server answered " + std::to_string(status) + ".";
}

std::string FileErrorText() { return "The file could not be saved."; }

std::string StalledText(std::chrono::milliseconds stall) {
  return "Nothing came for " + WholeSeconds(stall) + " s.";
}

std::string RetryingText(RetryReason reason, unsigned long status, std::chrono::milliseconds wait,
                         int retry, int maxRetries) {
  std::string text;
  switch (reason) {
    case RetryReason::ConnectionLost:
      text = "Connection lost";
      break;
    case RetryReason::Stalled:
      text = "Connection stalled";
      break;
    case RetryReason::ServerStatus:
      text = "The server answered " + std::to_string(status);
      break;
  }
  // For example, Stalled with a 3200 ms wait, retry 2 of 5, gives "Connection stalled; retrying in
  // 4 s (2 of 5)...".
  return text + "; retrying in " + WholeSeconds(wait) + " s (" + std::to_string(retry) + " of " +
         std::to_string(maxRetries) + ")...";
}

std::string WaitingForSlotText() { return "Waiting for another download to finish..."; }
