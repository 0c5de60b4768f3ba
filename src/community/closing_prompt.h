#pragma once
// What runs after the main window has ended and before the process ends.

void RunClosingPrompt();
