#pragma once
// Owner of one BSTR, and the conversions between it and the program's 8-bit
// text (the system's ANSI code page).
#include <windows.h>
#include <oleauto.h>

#include <string>

namespace browser {

class Bstr {
 public:
  Bstr() = default;
  explicit Bstr(const std::string& text);
  ~Bstr() { SysFreeString(m_value); }
  Bstr(const Bstr&) = delete;
  Bstr& operator=(const Bstr&) = delete;

  BSTR Get() const { return m_value; }
  // For a call that hands out a new BSTR; whatever was held is freed first.
  BSTR* Out() {
    SysFreeString(m_value);
    m_value = nullptr;
    return &m_value;
  }
  // Null (a failed allocation, or nothing handed out) reads as "".
  std::string ToText() const;

 private:
  BSTR m_value = nullptr;
};

}  // namespace browser
