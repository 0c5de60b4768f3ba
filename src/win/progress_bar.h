#pragma once
// The progress bar operations the download window uses.
#include <windows.h>
#include <commctrl.h>

#include "win/window_ref.h"

namespace win {

class ProgressBar : public WindowRef {
 public:
  void SetRange32(int low, int high) const { Send(PBM_SETRANGE32, low, high); }
  // The 16-bit form: low and high in the low and high words.
  void SetRange(WORD low, WORD high) const { Send(PBM_SETRANGE, 0, MAKELPARAM(low, high)); }
  void SetPos(int position) const { Send(PBM_SETPOS, static_cast<WPARAM>(position)); }

  // A bar that runs on its own while the end is unknown; off, it shows its
  // position again.
  void SetMarquee(bool on) const {
    const LONG_PTR style = GetWindowLongPtrA(Handle(), GWL_STYLE);
    if (on) {
      SetWindowLongPtrA(Handle(), GWL_STYLE, style | PBS_MARQUEE);
      Send(PBM_SETMARQUEE, TRUE, kMarqueeStepMs);
    } else {
      Send(PBM_SETMARQUEE, FALSE, 0);
      SetWindowLongPtrA(Handle(), GWL_STYLE, style & ~static_cast<LONG_PTR>(PBS_MARQUEE));
    }
  }

  bool IsMarquee() const { return (GetWindowLongPtrA(Handle(), GWL_STYLE) & PBS_MARQUEE) != 0; }

 private:
  static constexpr LPARAM kMarqueeStepMs = 30;
};

}  // namespace win
