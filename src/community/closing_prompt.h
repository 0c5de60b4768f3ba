#pragma once
// What runs after the main window has ended and before the process ends.

// The "Please tell your friends!" prompt, modal, whatever the answer.
void RunClosingPrompt();
