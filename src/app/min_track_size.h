#pragma once
// The smallest size the user may drag the main window to. The width steps
// down with the screen so that the window still fits on small displays.
// Both are 96 DPI figures scaled to the window's dpi, and so are the edges
// of the screen's bands.

constexpr int kMinTrackHeight = 480;  // at 96 DPI

int MinTrackHeight(int dpi);

// At 96 DPI: 800 on screens 1024 pixels wide or more, 740 from 800 to 1023,
// 620 below.
int MinTrackWidthForScreen(int screenWidth, int dpi);
