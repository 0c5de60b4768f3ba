#include "win/open_page.h"

#include <windows.h>
#include <shellapi.h>

void OpenPageInBrowser(const std::string& url) {
  // SW_HIDE: the browser decides for itself how its window comes up.
  ShellExecuteA(nullptr, "open", url.c_str(), nullptr, nullptr, SW_HIDE);
}
