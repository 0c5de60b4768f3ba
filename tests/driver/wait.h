#pragma once
// Waiting for the program instead of sleeping: poll a condition at short
// intervals until it holds or a deadline passes.
#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace driver {

using Duration = std::chrono::milliseconds;

// Generous: under Wine on a loaded two-core machine a start-up can take
// seconds. A test that passes never waits this long.
inline constexpr Duration kDefaultTimeout{15000};
inline constexpr Duration kPollInterval{10};

// Thrown when the driver cannot do what it was asked (a window that never
// appeared, a control that is missing, a message that was not answered).
// GoogleTest reports it as a failure of the test with this text.
class DriverError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Succeeds as soon as `condition` holds; fails after `timeout` with a message
// that names `what` was awaited. Use as ASSERT_TRUE(WaitFor(...)).
testing::AssertionResult WaitFor(const std::function<bool()>& condition, std::string_view what,
                                 Duration timeout = kDefaultTimeout);

// Polls `probe` until it yields a value; throws DriverError naming `what`
// after `timeout`.
template <typename T>
T WaitForValue(const std::function<std::optional<T>()>& probe, std::string_view what,
               Duration timeout = kDefaultTimeout) {
  std::optional<T> value;
  if (!WaitFor([&] { return (value = probe()).has_value(); }, what, timeout))
    throw DriverError("timed out after " + std::to_string(timeout.count()) + " ms waiting for " +
                      std::string(what));
  return *value;
}

// A top-level window of the given process that satisfies `match`, found
// through the process's threads (never by caption alone: another instance
// shares the desktop).
HWND WaitForWindow(DWORD processId, const std::function<bool(HWND)>& match, std::string_view what,
                   Duration timeout = kDefaultTimeout);

}  // namespace driver
