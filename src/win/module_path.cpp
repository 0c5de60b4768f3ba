#include "win/module_path.h"

#include <vector>

namespace win {

std::string ModuleFileName(HMODULE module, size_t initialCapacity) {
  // A name that fills the buffer may have been cut, so grow until it does not.
  std::vector<char> path(initialCapacity > 0 ? initialCapacity : 1);
  for (;;) {
    const DWORD length = GetModuleFileNameA(module, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) return std::string(path.data(), length);
    path.resize(path.size() * 2);
  }
}

}  // namespace win
