#include "app/min_track_size.h"

int MinTrackWidthForScreen(int screenWidth) {
  if (screenWidth >= 1024) return 800;
  if (screenWidth >= 800) return 740;
  return 620;
}
