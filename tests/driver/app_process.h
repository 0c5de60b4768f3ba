#pragma once
// A started program: its process, its threads and their top-level windows.
#include "driver/handles.h"
#include "driver/wait.h"

#include <optional>
#include <string>
#include <vector>

namespace driver {

struct StartOptions {
  // Windows path of the working directory; empty: the test's own.
  std::string workingDirectory;
  // Desktop to start on (STARTUPINFO.lpDesktop); empty: the test's own.
  std::string desktop;
};

class AppProcess {
 public:
  // Starts `windowsExePath` with no arguments and waits until its first
  // thread waits for input (its first window is up, or it gave up). Throws
  // DriverError when the process cannot be created.
  explicit AppProcess(const std::string& windowsExePath, const StartOptions& options = {});
  // Kills the process if it is still running, so a failed test leaves
  // nothing behind for the next one.
  ~AppProcess();

  AppProcess(AppProcess&&) = default;
  AppProcess& operator=(AppProcess&&) = default;

  DWORD Id() const { return id_; }
  HANDLE Handle() const { return process_.Get(); }

  bool Running() const;
  // True once the process has ended; false when `timeout` passed first.
  bool WaitForExit(Duration timeout = kDefaultTimeout) const;
  // The exit code once the process has ended; nullopt while it runs.
  std::optional<DWORD> ExitCode() const;
  // Ends the process now and waits until it is gone.
  void Kill();
  // Lets the process outlive this object: for a demo that leaves the
  // program open for the user.
  void Release() { process_.Reset(); }

  std::vector<DWORD> ThreadIds() const;

 private:
  KernelHandle process_;
  DWORD id_ = 0;
};

// Every thread of a process, from a tool-help snapshot.
std::vector<DWORD> ThreadIdsOf(DWORD processId);

// The top-level windows of every thread of a process (EnumThreadWindows), so a
// box raised by a worker thread is found as well as the main window.
std::vector<HWND> TopLevelWindowsOf(DWORD processId);

}  // namespace driver
