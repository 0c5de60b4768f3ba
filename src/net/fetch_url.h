#pragma once
// Synchronous HTTP GET through the system's Internet settings (so through the
// system's proxy, when one is set).
#include <string>

// Returns the body of a 200 answer, every byte of it (NUL bytes too).
// Failures are reported to the user in one message box, captioned with the
// application title, and give "" or the part of the body read before the
// failure. Blocks the calling thread; the box belongs to it.
std::string FetchUrlText(const std::string& url);
