#pragma once
// Paths of the running program's modules.
#include <windows.h>

#include <string>

namespace win {

// The full path of a module (null: the executable), however long: the buffer
// starts at `initialCapacity` characters and doubles until no character of
// the name is cut. Empty when the system cannot tell it.
std::string ModuleFileName(HMODULE module, size_t initialCapacity = MAX_PATH);

inline std::string ExecutablePath() { return ModuleFileName(nullptr); }

}  // namespace win
