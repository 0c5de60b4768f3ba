/*
 * Holds the heap block a registry value is read into, and turns its bytes back into text.
 */
#include "settings/registry_value_buffer.h"

#include <algorithm>
#include <cstring>

void RegistryValueBuffer::Allocate(const char* text, size_t extra) {
  m_data.reset();
  m_size = 0;
  const size_t textSize = text ? std::strlen(text) + 1 : 0;
  const size_t size = extra + textSize;
  if (size == 0) return;
  m_data = std::make_unique<unsigned char[]>(size);  // value-initialised: zero
  if (text) std::memcpy(m_data.get(), text, textSize);
  m_size = size;
}

std::string RegistryValueBuffer::Text(size_t length) const {
  if (!m_data) return {};
  const auto* begin = reinterpret_cast<const char*>(m_data.get());
  // Clamping keeps an oversized length inside the block: length 10 on a 6-byte block reads at most
  // 6 bytes.
  const char* end = begin + std::min(length, m_size);
  return std::string(begin, std::find(begin, end, '\0'));
}
