#include "win/message_box.h"

#include "win/module_path.h"

namespace win {

std::string ApplicationTitle() {
  const std::string full = ExecutablePath();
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
  // As a user expects of a box: owned by the window they are working in,
  // which stays disabled while the box is up. A thread with no window of its
  // own (the version check, a download worker) gets a box that stays on top,
  // so it is not lost beneath the main window.
  if (!owner) owner = GetActiveWindow();
  if (!owner) type |= MB_TOPMOST;
  return MessageBoxA(owner, text.c_str(), caption.c_str(), type);
}

}  // namespace win
