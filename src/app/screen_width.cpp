/*
 * Reads HORZRES through a window DC, giving 0 when none is obtained.
 */
#include "app/screen_width.h"

#include "win/device_context.h"

int GetScreenWidth(HWND window) {
  win::WindowDc dc(window);
  if (!dc.Get()) return 0;
  return GetDeviceCaps(dc.Get(), HORZRES);
}
