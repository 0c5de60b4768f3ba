/*
 * Each Next asks the sizer for a size, does one timed read of that many bytes, and reports the
 * time back to the sizer.
 */
#include "net/body_reader.h"

#include <chrono>

// Sized at the sizer's largest read, so every size it asks for fits.
BodyReader::BodyReader(HINTERNET request) : m_request(request), m_buffer(ReadSizer::kMax) {}

std::optional<std::string_view> BodyReader::Next() {
  using Clock = std::chrono::steady_clock;
  const auto asked = static_cast<DWORD>(m_sizer.Next());
  DWORD read = 0;
  const auto start = Clock::now();
  if (!InternetReadFile(m_request, m_buffer.data(), asked, &read)) return std::nullopt;
  m_sizer.Took(asked, read,
               std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start));
  return std::string_view(m_buffer.data(), read);
}
