#pragma once
// Paths too long for the ANSI file functions, which stop at MAX_PATH.
#include <string>

namespace win {

// The path in the "\\?\" form the wide file functions accept at any length:
// "\\?\C:\dir" for a drive path, "\\?\UNC\server\share" for a network one.
// The path must be absolute, with backslashes.
std::wstring LongPathForm(const std::string& ansiPath);

}  // namespace win
