#pragma once
// The texts of the download window. A kilobyte here is 1000 bytes.
#include <chrono>
#include <cstdint>
#include <string>

// "%.f kb/sec": whole kilobytes so far divided by the whole seconds since
// the window opened (an average that includes connecting); 0 while no full
// second has passed.
std::string RateText(std::uint64_t bytesSoFar, std::int64_t elapsedSeconds);

// "%dk of %dk bytes transfered.", both truncated to whole kilobytes.
std::string ProgressText(std::uint64_t bytesSoFar, std::uint64_t totalBytes);

// For a reply that gave no length: "%dk bytes transfered.".
std::string ProgressTextWithoutTotal(std::uint64_t bytesSoFar);

// "..." and the last 30 characters of the folder's path (the whole path
// when it is shorter); the dots are there either way.
std::string DownloadToText(const std::string& folder);

// What the window shows in place of the progress text when a download
// fails for a reason of its own.
std::string NoFileNameText();
std::string CutShortText(std::uint64_t bytesSoFar, std::uint64_t totalBytes);
std::string CutShortText(std::uint64_t bytesSoFar);
std::string HttpStatusText(unsigned long status);
std::string FileErrorText();

// Why a transfer stopped: no byte for `stall` (in whole seconds, rounded up).
std::string StalledText(std::chrono::milliseconds stall);

// While a download waits to try again: "Connection lost; retrying in 4 s
// (2 of 5)...". The wait is in whole seconds, rounded up.
enum class RetryReason { ConnectionLost, Stalled, ServerStatus };
std::string RetryingText(RetryReason reason, unsigned long status, std::chrono::milliseconds wait,
                         int retry, int maxRetries);

// A download beyond the ones that may run at once, until a slot frees.
std::string WaitingForSlotText();
