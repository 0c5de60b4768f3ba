#pragma once
// A push button: enabling and text are all the program does with one, and
// WindowRef has both.
#include "win/window_ref.h"

namespace win {

class Button : public WindowRef {};

}  // namespace win
