#pragma once

#include <chrono>
#include <cstddef>
#include <mutex>
#include <string>
#include <unordered_map>

// At most `perMinute` events a minute for each client, with bursts up to
// the same number (a token bucket per client address). The table of
// clients is bounded: clients whose bucket is full again are forgotten
// when it grows large.
class RateLimiter {
 public:
  using Clock = std::chrono::steady_clock;

  explicit RateLimiter(double perMinute) : m_perMinute(perMinute) {}

  // True, and counted, when the client may go on.
  bool Allow(const std::string& client, Clock::time_point now = Clock::now());

  static constexpr std::size_t kMaxClients = 100'000;

 private:
  struct Bucket {
    double tokens;
    Clock::time_point updated;
  };
  double m_perMinute;
  std::mutex m_mutex;
  std::unordered_map<std::string, Bucket> m_buckets;
};
