#pragma once
// What a download worker tells its window, with SendMessageA (but for the
// last), so the worker waits until the window has taken each report in.
#include <windows.h>

// wParam: the source text ("file from host"), valid during the call only.
constexpr UINT WM_DOWNLOAD_SOURCE = WM_USER + 6;
// wParam: bytes so far, 0 for the first report, which only gives the size;
// lParam: the size, or kUnknownDownloadSize.
constexpr UINT WM_DOWNLOAD_PROGRESS = WM_USER + 7;
// wParam: 0, or a text that says why, valid during the call only.
constexpr UINT WM_DOWNLOAD_FAILED = WM_USER + 8;
constexpr UINT WM_DOWNLOAD_DONE = WM_USER + 9;
// wParam: what the transfer waits for before it tries again, valid during
// the call only.
constexpr UINT WM_DOWNLOAD_RETRYING = WM_USER + 10;
// Posted, not sent, as the worker thread's last act: its handle may be
// closed now.
constexpr UINT WM_DOWNLOAD_ENDED = WM_USER + 11;

// The size of a reply that gave no length (or one too large to report).
constexpr LPARAM kUnknownDownloadSize = -1;
