#include "win/message_box.h"

#include <vector>

namespace win {

std::string ApplicationTitle() {
  // A path longer than MAX_PATH is possible (long-path prefixes), so grow the
  // buffer until the whole name fits.
  std::vector<char> path(MAX_PATH);
  for (;;) {
    DWORD n = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (n == 0) return {};
    if (n < path.size()) break;
    path.resize(path.size() * 2);
  }
  std::string full(path.data());
  size_t slash = full.find_last_of("\\/");
  std::string base = slash == std::string::npos ? full : full.substr(slash + 1);
  size_t dot = base.find_last_of('.');
  if (dot != std::string::npos && dot > 0) base.erase(dot);
  return base;
}

int ShowMessage(const std::string& text, UINT type, HWND owner) {
  return ShowMessageWithCaption(text, ApplicationTitle(), type, owner);
}

int ShowMessageWithCaption(const std::string& text, const std::string& caption, UINT type,
                           HWND owner) {
  return MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace win
