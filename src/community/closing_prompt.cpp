#include "community/closing_prompt.h"

#include "community/please_tell_dialog.h"

void RunClosingPrompt() {
  // No owner: the main window has ended and is hidden.
  CPleaseTellDialog prompt;
  prompt.DoModal();
}
