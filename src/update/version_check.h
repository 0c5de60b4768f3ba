#pragma once
// The check for a newer version, once per program run, on a thread of its own
// so that a slow or unreachable home site never holds up the main window.

// The number in the home site's version file; 0 when it could not be fetched
// (the fetch has then told the user why) or holds no number.
int CheckForNewVersion();

// The check's thread: fetches the number and, when it names a newer version,
// runs the New Version dialog modally on this same thread. The parameter is
// not used; returns 0.
unsigned __stdcall VersionCheckThreadProc(void* parameter);

// Starts VersionCheckThreadProc and returns at once; false when the thread
// could not be started. Nobody waits for the thread: it ends by itself, or
// with the process when the main window closes first.
bool StartVersionCheck();
