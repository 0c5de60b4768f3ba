#include "app/screen_width.h"

#include <windows.h>

#include "app/main_window.h"
#include "win/device_context.h"

int GetScreenWidth() {
  win::WindowDc dc(GetMainWindow());
  if (!dc.Get()) return 0;
  return GetDeviceCaps(dc.Get(), HORZRES);
}
