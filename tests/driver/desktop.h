#pragma once
// Screens of other sizes: Wine virtual desktops beside the test run's own.
#include "driver/handles.h"

#include <string>

namespace driver {

// Names a Wine virtual desktop of the given size and registers its size
// (HKCU\Software\Wine\Explorer\Desktops), so a program started on it
// (StartOptions::desktop) sees a screen that large. Wine creates the desktop
// when the first process is started on it.
std::string PrepareVirtualDesktop(int width, int height);

// Moves the calling thread onto another desktop for as long as it lives. A
// thread finds and reaches only the windows of its own desktop, so the driver
// follows the program there. Waits for the desktop to exist; the thread must
// own no window.
class ScopedThreadDesktop {
 public:
  explicit ScopedThreadDesktop(const std::string& name);
  ~ScopedThreadDesktop();
  ScopedThreadDesktop(const ScopedThreadDesktop&) = delete;
  ScopedThreadDesktop& operator=(const ScopedThreadDesktop&) = delete;

 private:
  DesktopHandle desktop_;
  HDESK previous_ = nullptr;  // the thread's own: not ours to close
};

}  // namespace driver
