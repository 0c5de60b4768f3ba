#pragma once
// The platform's own words for an error code, as the user is shown them.
#include <windows.h>

#include <string>

// WinInet's text for its codes (with the server's own reply for an
// "extended error"), the system's for the others (a full disk, a refused
// name). Empty when the platform has no text for the code.
std::string SystemErrorText(DWORD error);
