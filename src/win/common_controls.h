#pragma once
// Registers the common-control window classes the dialog templates use.

namespace win {

// Tab control, list view, and the bar classes (status bar, progress bar).
// Call once before any dialog is created.
void InitCommonControlClasses();

}  // namespace win
