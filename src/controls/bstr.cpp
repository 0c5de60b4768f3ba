/*
 * Converts between std::string in the ANSI code page and a BSTR, first measuring the converted
 * length and then converting into a buffer of exactly that size.
 */
#include "controls/bstr.h"

namespace controls {

Bstr::Bstr(const std::string& text) {
  const int size = static_cast<int>(text.size());
  const int wide = MultiByteToWideChar(CP_ACP, 0, text.data(), size, nullptr, 0);
  // A non-empty text the code page cannot convert leaves m_value null; an empty text still gets an
  // allocated, empty BSTR.
  if (size > 0 && wide <= 0) return;
  m_value = SysAllocStringLen(nullptr, static_cast<UINT>(wide));
  if (m_value && wide > 0) MultiByteToWideChar(CP_ACP, 0, text.data(), size, m_value, wide);
}

std::string Bstr::ToText() const {
  const int size = static_cast<int>(SysStringLen(m_value));
  // SysStringLen gives 0 for a null BSTR, so a null value yields empty text.
  if (size == 0) return {};
  const int bytes = WideCharToMultiByte(CP_ACP, 0, m_value, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return {};
  std::string text(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_ACP, 0, m_value, size, text.data(), bytes, nullptr, nullptr);
  return text;
}

}  // namespace controls
