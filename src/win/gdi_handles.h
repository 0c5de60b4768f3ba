#pragma once
// Owners of icons.
#include <windows.h>

#include "win/unique_handle.h"

namespace win {

// Only for icons the program made or loaded without LR_SHARED; shared icons
// belong to the system and must not be destroyed.
struct IconTraits {
  using Handle = HICON;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { DestroyIcon(h); }
};
using IconOwner = UniqueHandle<IconTraits>;

}  // namespace win
