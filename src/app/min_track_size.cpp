/*
 * Scales the minimum height, and picks the minimum width by testing the screen width against
 * scaled band edges, widest band first.
 */
#include "app/min_track_size.h"

#include "win/dpi_scale.h"

int MinTrackHeight(int dpi) { return win::ScaleForDpi(kMinTrackHeight, dpi); }

int MinTrackWidthForScreen(int screenWidth, int dpi) {
  using win::ScaleForDpi;
  if (screenWidth >= ScaleForDpi(1024, dpi)) return ScaleForDpi(800, dpi);
  if (screenWidth >= ScaleForDpi(800, dpi)) return ScaleForDpi(740, dpi);
  return ScaleForDpi(620, dpi);
}
