/*
 * Keeps one token bucket per client under one mutex: a bucket refills at m_perMinute tokens a
 * minute up to m_perMinute, a new client starts full, and each allowed request spends one token.
 */
#include "rate_limiter.h"

#include <algorithm>
#include <iterator>

bool RateLimiter::Allow(const std::string& client, Clock::time_point now) {
  std::lock_guard lock(m_mutex);
  const auto refill = [&](Bucket& bucket) {
    const std::chrono::duration<double, std::ratio<60>> elapsed = now - bucket.updated;
    // With m_perMinute 5 and 30 s elapsed, 2.5 tokens come back.
    bucket.tokens = std::min(m_perMinute, bucket.tokens + elapsed.count() * m_perMinute);
    bucket.updated = now;
  };
  if (m_buckets.size() >= kMaxClients) {
    for (auto it = m_buckets.begin(); it != m_buckets.end();) {
      refill(it->second);
      // A full bucket equals a new one, so dropping it changes no answer.
      it = it->second.tokens >= m_perMinute ? m_buckets.erase(it) : std::next(it);
    }
    // Everyone is busy: a newcomer waits rather than the table growing.
    if (m_buckets.size() >= kMaxClients && !m_buckets.count(client)) return false;
  }
  auto [found, added] = m_buckets.try_emplace(client, Bucket{m_perMinute, now});
  auto& bucket = found->second;
  if (!added) refill(bucket);
  if (bucket.tokens < 1.0) return false;
  bucket.tokens -= 1.0;
  return true;
}
