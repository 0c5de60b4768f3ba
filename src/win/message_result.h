#pragma once
// What a dialog's message handler made of one message: whether it handled
// it, and the message's result when it did.
#include <windows.h>

namespace win {

struct MessageResult {
  bool handled = false;
  LRESULT value = 0;
};

inline MessageResult Handled(LRESULT value = 0) { return {true, value}; }

// Also used after a handler has done its part and still wants the system's
// default handling to run.
inline MessageResult NotHandled() { return {}; }

}  // namespace win
