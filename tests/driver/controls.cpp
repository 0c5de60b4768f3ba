/*
 * Works another process's controls through system messages. Sends carry a timeout and throw
 * DriverError when unanswered, and posts throw when they cannot be queued. The other helpers read
 * text, press buttons, post keys and look up children and rectangles on top of these. Failed
 * lookups throw, except class names and child lists, which come back empty.
 */
#include "driver/controls.h"

#include <vector>

namespace driver {

namespace {

std::string Hex(const void* value) {
  char text[32];
  snprintf(text, sizeof text, "%p", value);
  return text;
}

std::string MessageName(UINT message) {
  char text[32];
  // At least four hex digits: 13 becomes 0x000D.
  snprintf(text, sizeof text, "0x%04X", message);
  return text;
}

}  // namespace

LRESULT Send(HWND window, UINT message, WPARAM wParam, LPARAM lParam, Duration timeout) {
  DWORD_PTR result = 0;
  // The result is used only when the call succeeds within the timeout.
  if (!SendMessageTimeoutA(window, message, wParam, lParam, SMTO_NORMAL,
                           static_cast<UINT>(timeout.count()), &result))
    throw DriverError("message " + MessageName(message) + " to window " + Hex(window) +
                      " was not answered (error " + std::to_string(GetLastError()) + ")");
  return static_cast<LRESULT>(result);
}

void Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!PostMessageA(window, message, wParam, lParam))
    throw DriverError("cannot post message " + MessageName(message) + " to window " + Hex(window));
}

std::string ClassNameOf(HWND window) {
  char name[256] = {};
  GetClassNameA(window, name, sizeof name);
  return name;
}

std::string TextOf(HWND window) {
  const auto length = Send(window, WM_GETTEXTLENGTH);
  // One extra char for the NUL that WM_GETTEXT writes; the copied count leaves it out, so the
  // string holds exactly the text.
  std::vector<char> text(static_cast<size_t>(length) + 1);
  const auto copied = Send(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()));
  return std::string(text.data(), static_cast<size_t>(copied));
}

void SetText(HWND window, const std::string& text) {
  Send(window, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void Click(HWND button) { Send(button, BM_CLICK); }

void PostClick(HWND button) { Post(button, BM_CLICK); }

void PostKey(HWND window, UINT virtualKey) {
  const UINT scan = MapVirtualKeyA(virtualKey, MAPVK_VK_TO_VSC);
  // Repeat count 1 and the scan code; a release also carries the previous
  // state and transition bits.
  const LPARAM down = 1 | static_cast<LPARAM>(scan << 16);
  const LPARAM up = down | static_cast<LPARAM>(0xC0000000u);
  Post(window, WM_KEYDOWN, virtualKey, down);
  Post(window, WM_KEYUP, virtualKey, up);
}

void WaitForPostedMessages(HWND edit) {
  const auto previous = static_cast<WPARAM>(Send(edit, EM_GETLIMITTEXT));
  // The marker must differ from the current limit; otherwise the wait could pass before the posted
  // messages are handled.
  const WPARAM marker = previous == 4321 ? 4322 : 4321;
  Post(edit, EM_SETLIMITTEXT, marker);
  const bool reached =
      WaitFor([&] { return static_cast<WPARAM>(Send(edit, EM_GETLIMITTEXT)) == marker; },
              "the program to handle the messages posted to it");
  // The old limit is restored whether or not the marker arrived, before any throw.
  Send(edit, EM_SETLIMITTEXT, previous);
  if (!reached) throw DriverError("the program did not handle the messages posted to it");
}

bool IsEnabled(HWND window) { return IsWindowEnabled(window) != FALSE; }

bool IsVisible(HWND window) { return IsWindowVisible(window) != FALSE; }

RECT WindowRect(HWND window) {
  RECT rect{};
  if (!GetWindowRect(window, &rect)) throw DriverError("no window " + Hex(window));
  return rect;
}

RECT RectIn(HWND window, HWND reference) {
  RECT rect = WindowRect(window);
  // Maps both corners from screen coordinates to the reference's client coordinates; the RECT is
  // read as two POINTs.
  MapWindowPoints(HWND_DESKTOP, reference, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

SIZE ClientSize(HWND window) {
  RECT rect{};
  if (!GetClientRect(window, &rect)) throw DriverError("no window " + Hex(window));
  // A client rectangle starts at 0,0, so right and bottom are the width and height.
  return {rect.right, rect.bottom};
}

HWND ChildById(HWND parent, int id) {
  HWND child = GetDlgItem(parent, id);
  if (!child)
    throw DriverError("window " + Hex(parent) + " has no child with id " + std::to_string(id));
  return child;
}

std::vector<HWND> ChildrenOf(HWND parent) {
  std::vector<HWND> children;
  for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
    children.push_back(child);
  return children;
}

HWND ChildDialogHolding(HWND parent, int controlId) {
  for (HWND child : ChildrenOf(parent))
    if (ClassNameOf(child) == "#32770" && GetDlgItem(child, controlId)) return child;
  throw DriverError("window " + Hex(parent) + " has no child dialog holding control " +
                    std::to_string(controlId));
}

}  // namespace driver
