/*
 * Turns an error code into text. For WinInet's extended error it uses the server's last response
 * text; otherwise it uses the message table of wininet.dll, then the system's. Trailing line
 * breaks and spaces are trimmed.
 */
#include "net/internet_error_text.h"

#include <wininet.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

struct LocalFreeDeleter {
  void operator()(char* p) const { LocalFree(p); }
};

void TrimLineEnd(std::string& text) {
  while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
    text.pop_back();
}

std::string LastResponseInfo() {
  std::vector<char> buffer(1024, '\0');
  for (;;) {
    DWORD code = 0;
    DWORD size = static_cast<DWORD>(buffer.size());
    if (InternetGetLastResponseInfoA(&code, buffer.data(), &size))
      return std::string(buffer.data(), strnlen(buffer.data(), buffer.size()));
    // Retries only when the library reported needing more room than the buffer had; size then
    // holds what it needs, and one extra byte is added for a terminator.
    if (GetLastError() != ERROR_INSUFFICIENT_BUFFER || size < buffer.size()) return {};
    buffer.assign(size + 1, '\0');
  }
}

}  // namespace

std::string SystemErrorText(DWORD error) {
  if (error == ERROR_INTERNET_EXTENDED_ERROR) {
    std::string text = LastResponseInfo();
    TrimLineEnd(text);
    if (!text.empty()) return text;
  }
  char* raw = nullptr;
  const DWORD length = FormatMessageA(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_HMODULE | FORMAT_MESSAGE_FROM_SYSTEM |
          FORMAT_MESSAGE_IGNORE_INSERTS,
      GetModuleHandleA("wininet.dll"), error, 0, reinterpret_cast<char*>(&raw), 0, nullptr);
  // Frees the system-allocated text with LocalFree on every path.
  std::unique_ptr<char, LocalFreeDeleter> owner(raw);
  std::string text = length && raw ? std::string(raw, length) : std::string();
  TrimLineEnd(text);
  return text;
}
