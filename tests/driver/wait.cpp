/*
 * Implements the polling loops. WaitFor checks a condition and sleeps kPollInterval between tries
 * until a deadline, and WaitForWindow uses WaitForValue to rescan the process's top-level windows
 * on each round.
 */
#include "driver/wait.h"

#include "driver/app_process.h"

namespace driver {

testing::AssertionResult WaitFor(const std::function<bool()>& condition, std::string_view what,
                                 Duration timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  for (;;) {
    // The condition is checked before the deadline, so a zero timeout still tests once, and a
    // condition that holds at the deadline still succeeds.
    if (condition()) return testing::AssertionSuccess();
    if (std::chrono::steady_clock::now() >= deadline)
      return testing::AssertionFailure()
             << "timed out after " << timeout.count() << " ms waiting for " << what;
    Sleep(static_cast<DWORD>(kPollInterval.count()));
  }
}

HWND WaitForWindow(DWORD processId, const std::function<bool(HWND)>& match, std::string_view what,
                   Duration timeout) {
  return WaitForValue<HWND>(
      [&]() -> std::optional<HWND> {
        for (HWND window : TopLevelWindowsOf(processId))
          if (match(window)) return window;
        return std::nullopt;
      },
      what, timeout);
}

}  // namespace driver
