#include "community/closing_prompt.h"

void RunClosingPrompt() {
  // The "Please tell your friends!" prompt runs here once the community dialogs exist.
}
