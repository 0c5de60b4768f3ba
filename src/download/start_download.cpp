#include "download/start_download.h"

// Placeholder until the download window exists: starting a download does
// nothing yet.
void StartDownload(HWND, const std::string&) {}
