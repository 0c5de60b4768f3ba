#pragma once
// The home site's version file and what it says about this build.
#include <string>

// The version this build is, as the version file counts: major * 100 + minor
// (1.0 is 100); the version file names a newer one with a larger number.
inline constexpr int kInstalledVersion = TUNEVOLT_VERSION_MAJOR * 100 + TUNEVOLT_VERSION_MINOR;

// The number at the start of the version file, read as the C library's atoi
// reads it: leading white space skipped, an optional sign, decimal digits up
// to the first other character; 0 when there are none. Out of range, it
// stops at the int limits rather than wrapping.
int ReadVersionNumber(const std::string& text);

// Strictly greater: the installed version itself is not news.
inline bool IsNewerThanInstalled(int version) { return version > kInstalledVersion; }

// The New Version dialog's question, which names the home site.
std::string NewVersionMessage();
