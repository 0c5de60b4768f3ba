#include "update/version_check.h"

#include <windows.h>
#include <process.h>

#include "net/fetch_url.h"
#include "update/new_version_dialog.h"
#include "update/version_number.h"
#include "urls/endpoints.h"
#include "win/kernel_handles.h"
#include "win/ole_session.h"

int CheckForNewVersion() { return ReadVersionNumber(FetchUrlText(VersionUrl())); }

unsigned __stdcall VersionCheckThreadProc(void*) {
  // "&Yes" goes through the shell, whose handlers may use COM.
  win::OleSession ole;
  if (IsNewerThanInstalled(CheckForNewVersion())) {
    CNewVersionDialog dialog;
    dialog.DoModal();
  }
  return 0;
}

bool StartVersionCheck() {
  // Through the C runtime, which sets up its per-thread data for the thread.
  const uintptr_t thread = _beginthreadex(nullptr, 0, &VersionCheckThreadProc, nullptr, 0, nullptr);
  // Closing our handle does not stop the thread; it only says we will never wait for it.
  win::KernelHandle owner(reinterpret_cast<HANDLE>(thread));
  return static_cast<bool>(owner);
}
