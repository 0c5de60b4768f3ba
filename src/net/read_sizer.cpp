#include "net/read_sizer.h"

#include <algorithm>

void ReadSizer::Took(std::size_t asked, std::size_t got, std::chrono::microseconds took) {
  if (took > kSlow) {
    m_size = std::max(kMin, m_size / 2);
  } else if (got >= asked && took < kQuick) {
    // Only a full read says the link had more to give.
    m_size = std::min(kMax, m_size * 2);
  }
}
