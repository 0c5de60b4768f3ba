#pragma once
// The decisions a download makes between attempts: whether a failure may
// heal by itself and how long to wait before trying again, and what a
// server's answer to a resumed request means for the bytes already held.
#include <chrono>
#include <cstdint>
#include <optional>

#include "net/http_headers.h"

// The figures a download runs by. The defaults are the program's; tests
// make them short.
struct TransferTimings {
  // No byte for this long ends the attempt as a stall.
  std::chrono::milliseconds stall{30'000};
  // The first wait before trying again; each later one is twice the last.
  std::chrono::milliseconds firstRetryWait{1'000};
  // The longest wait a server's Retry-After is honoured for.
  std::chrono::milliseconds longestRetryAfter{60'000};
  int maxRetries = 5;
};

// 5xx, 408 (the server gave up waiting) and 429 (too many requests) may
// pass; every other status says something about the file itself.
bool IsRetriedStatus(unsigned long status);

// How long to wait before retry number `retriesDone + 1`, or nothing when
// the retries are used up. A Retry-After from the server takes the place of
// the schedule, up to the longest one honoured.
std::optional<std::chrono::milliseconds> RetryWait(const TransferTimings& timings, int retriesDone,
                                                   std::optional<std::chrono::seconds> retryAfter);

// What to do with an answer to a request for the bytes from `have` on
// (have == 0: the whole file, no range asked for).
enum class AnswerUse {
  Append,     // a 206 for exactly the missing bytes of the same file
  Whole,      // a 200: the whole file, from its first byte
  StartOver,  // a range that does not fit, or 416: ask again for the whole
  Status,     // not a file's body: the status decides
};
AnswerUse UseOfAnswer(unsigned long status, std::uint64_t have, std::uint64_t total,
                      const std::optional<ContentRange>& range);
