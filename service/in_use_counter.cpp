#include "in_use_counter.h"

#include <algorithm>

std::shared_ptr<const void> InUseCounter::Hold() {
  {
    std::lock_guard lock(m_mutex);
    m_most = std::max(m_most, ++m_now);
  }
  // The holder owns no object, only the count; a non-null address keeps
  // it distinguishable from an empty holder.
  return std::shared_ptr<const void>(this, [](InUseCounter* counter) { counter->Release(); });
}

std::size_t InUseCounter::Now() const {
  std::lock_guard lock(m_mutex);
  return m_now;
}

std::size_t InUseCounter::Most() const {
  std::lock_guard lock(m_mutex);
  return m_most;
}

void InUseCounter::ResetMost() {
  std::lock_guard lock(m_mutex);
  m_most = m_now;
}

void InUseCounter::Release() {
  std::lock_guard lock(m_mutex);
  --m_now;
}
