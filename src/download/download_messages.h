#pragma once
// What a download worker tells its window, always with SendMessageA, so the
// worker waits until the window has taken each report in.
#include <windows.h>

// wParam: the source text ("file from host"), valid during the call only.
constexpr UINT WM_DOWNLOAD_SOURCE = WM_USER + 6;
// wParam: bytes so far, 0 for the first report, which only gives the size;
// lParam: the size, or kUnknownDownloadSize.
constexpr UINT WM_DOWNLOAD_PROGRESS = WM_USER + 7;
// wParam: 0, or a text that says why, valid during the call only.
constexpr UINT WM_DOWNLOAD_FAILED = WM_USER + 8;
constexpr UINT WM_DOWNLOAD_DONE = WM_USER + 9;

// The size of a reply that gave no length (or one too large to report).
constexpr LPARAM kUnknownDownloadSize = -1;
