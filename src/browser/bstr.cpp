/*
 * Converts between the program's ANSI text and an owned BSTR.
 */
#include "browser/bstr.h"

#include "win/text_conversion.h"

namespace browser {

Bstr::Bstr(const std::string& text) {
  const std::wstring wide = win::WideFromAnsi(text);
  // When non-empty text fails to convert, the value stays null rather than becoming an empty BSTR.
  if (!text.empty() && wide.empty()) return;
  m_value = SysAllocStringLen(wide.data(), static_cast<UINT>(wide.size()));
}

std::string Bstr::ToText() const {
  return win::AnsiFromWide(std::wstring_view(m_value, SysStringLen(m_value)));
}

}  // namespace browser
