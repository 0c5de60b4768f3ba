#pragma once

#include <cstddef>
#include <memory>
#include <mutex>

// Counts what is in use at once and remembers the most there ever were, so
// a test can tell whether a client kept within a limit of its own.
class InUseCounter {
 public:
  // One more in use while the returned holder (or a copy of it) lives.
  std::shared_ptr<const void> Hold();

  std::size_t Now() const;
  std::size_t Most() const;
  // The most starts again from what is in use now.
  void ResetMost();

 private:
  void Release();

  mutable std::mutex m_mutex;
  std::size_t m_now = 0;
  std::size_t m_most = 0;
};
