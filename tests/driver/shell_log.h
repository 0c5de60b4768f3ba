#pragma once
// What the program had the shell "open" (web pages, MP3 files). The test
// prefix registers a recorder as the handler of both (tools/test-env.sh); it
// appends one line per opening to the file TUNEVOLT_SHELL_LOG names: what it
// was given to open, e.g. "http://www.tunevolt.example/help.html".
#include "driver/wait.h"

#include <string>
#include <vector>

namespace driver {

// Empties the log, so a test sees only its own openings.
void ClearShellLog();

// The lines recorded so far, without their line ends.
std::vector<std::string> ShellLog();

// Waits until at least `count` lines are recorded and returns them all;
// throws DriverError after `timeout`.
std::vector<std::string> WaitForShellLog(size_t count, Duration timeout = kDefaultTimeout);

}  // namespace driver
