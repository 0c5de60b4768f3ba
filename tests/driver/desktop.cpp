/*
 * Prepares Wine virtual desktops by registering a named size, and moves the test thread onto one
 * once it exists, restoring the thread's former desktop on destruction.
 */
#include "driver/desktop.h"

#include "driver/registry.h"
#include "driver/wait.h"

namespace driver {

std::string PrepareVirtualDesktop(int width, int height) {
  const std::string size = std::to_string(width) + "x" + std::to_string(height);
  // For example, 800 by 600 gives the size text 800x600 and a name ending in it, so each size has
  // its own desktop.
  const std::string name = "Tunevolt" + size;
  RegistryKey::Create(HKEY_CURRENT_USER, "Software\\Wine\\Explorer\\Desktops")
      .SetString(name, size);
  return name;
}

ScopedThreadDesktop::ScopedThreadDesktop(const std::string& name)
    : previous_(GetThreadDesktop(GetCurrentThreadId())) {
  // Opening is retried until it succeeds.
  desktop_ = DesktopHandle(WaitForValue<HDESK>(
      [&]() -> std::optional<HDESK> {
        HDESK desktop = OpenDesktopA(name.c_str(), 0, FALSE, GENERIC_ALL);
        return desktop ? std::optional<HDESK>(desktop) : std::nullopt;
      },
      "desktop " + name + " to exist"));
  if (!SetThreadDesktop(desktop_.Get()))
    throw DriverError("cannot move the test thread to desktop " + name + ", error " +
                      std::to_string(GetLastError()));
}

ScopedThreadDesktop::~ScopedThreadDesktop() {
  // A desktop still in use by the thread cannot be closed.
  SetThreadDesktop(previous_);
}

}  // namespace driver
