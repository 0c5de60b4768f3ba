#pragma once
// When the worker tells its window how far it is. Every report is a round
// trip to the user-interface thread, so one per read would cap the transfer
// rate; one per interval still moves the window smoothly. The last bytes are
// always reported, so the window ends on the true count.
#include <chrono>
#include <cstdint>
#include <optional>

class ProgressPacer {
 public:
  using Clock = std::chrono::steady_clock;
  static constexpr Clock::duration kInterval = std::chrono::milliseconds(100);

  // `start`: when the last report so far went out (the one with the size).
  explicit ProgressPacer(Clock::time_point start) : m_lastReport(start) {}

  // After a read: whether to report bytesSoFar now. total is the length
  // the server announced, if it did.
  bool IsDue(std::uint64_t bytesSoFar, std::optional<std::uint64_t> total,
             Clock::time_point now) const {
    if (bytesSoFar == m_reportedBytes) return false;
    if (total && bytesSoFar >= *total) return true;
    return now - m_lastReport >= kInterval;
  }

  // Whether the body ended with bytes the window has not been told about.
  bool HasUnreported(std::uint64_t bytesSoFar) const { return bytesSoFar != m_reportedBytes; }

  void Reported(std::uint64_t bytesSoFar, Clock::time_point now) {
    m_reportedBytes = bytesSoFar;
    m_lastReport = now;
  }

 private:
  Clock::time_point m_lastReport;
  std::uint64_t m_reportedBytes = 0;
};
