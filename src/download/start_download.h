#pragma once
// The one way other windows start a download: a download window of its own
// for the URL, which runs the transfer by itself. Returns at once.
#include <windows.h>

#include <string>

void StartDownload(HWND parent, const std::string& url);
