#pragma once
// Fixed one-line labels of dialog templates (IDC_STATIC texts) are sized in
// dialog units for the font their author had. With another face, or the
// same one at another DPI, a text may come out a few pixels wider than its
// label, which then wraps it and shows only its first words ("Downloading"
// for "Downloading To:").
#include <windows.h>

namespace win {

// Widens each one-line label of the dialog whose text is wider than the
// label, into the room to its right: never past the dialog's client area,
// nor over a control beside it, though a text box there gives up to half
// its width from its left.
void FitOneLineLabelsToText(HWND dialog);

}  // namespace win
