/*
 * Decides what a download does between attempts. IsRetriedStatus names the statuses that may heal
 * by themselves, RetryWait turns the count of retries done into a wait, and UseOfAnswer maps a
 * server's answer to a ranged request onto what happens to the bytes already held.
 */
#include "download/transfer_policy.h"

#include <algorithm>

bool IsRetriedStatus(unsigned long status) {
  return (status >= 500 && status <= 599) || status == 408 || status == 429;
}

std::optional<std::chrono::milliseconds> RetryWait(const TransferTimings& timings, int retriesDone,
                                                   std::optional<std::chrono::seconds> retryAfter) {
  // With the defaults, retriesDone 0 to 4 wait 1, 2, 4, 8 and 16 seconds, and 5 gives nothing; a
  // Retry-After of 120 seconds is cut to 60.
  if (retriesDone < 0 || retriesDone >= timings.maxRetries) return std::nullopt;
  if (retryAfter) {
    return std::min(std::chrono::duration_cast<std::chrono::milliseconds>(*retryAfter),
                    timings.longestRetryAfter);
  }
  // The schedule never runs long enough for the shift to overflow: the
  // retries are few.
  return timings.firstRetryWait * (std::int64_t{1} << std::min(retriesDone, 30));
}

AnswerUse UseOfAnswer(unsigned long status, std::uint64_t have, std::uint64_t total,
                      const std::optional<ContentRange>& range) {
  if (status == 200) return AnswerUse::Whole;
  if (have == 0) return AnswerUse::Status;
  if (status == 416) return AnswerUse::StartOver;
  if (status != 206) return AnswerUse::Status;
  // Have 500 of 2000 is appended to only when the range starts at byte 500 and names 2000 as the
  // whole length.
  if (range && range->first == have && range->total == total) return AnswerUse::Append;
  return AnswerUse::StartOver;
}
