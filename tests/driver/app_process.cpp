/*
 * Starts the program under test and tracks its process. The constructor creates it and waits for
 * input idle, and the destructor kills it if it still runs; the kept handle answers the running,
 * exit and wait queries. Thread ids come from a tool-help snapshot, and top-level windows are
 * gathered thread by thread, so the windows of every thread are found.
 */
#include "driver/app_process.h"

#include <tlhelp32.h>

#include <vector>

namespace driver {

namespace {

constexpr DWORD kKillWaitMs = 10000;

BOOL CALLBACK CollectWindow(HWND window, LPARAM found) {
  // The LPARAM carries the caller's vector; returning TRUE keeps the enumeration going.
  reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
  return TRUE;
}

std::string LastErrorText(const char* what) {
  return std::string(what) + " failed, error " + std::to_string(GetLastError());
}

}  // namespace

AppProcess::AppProcess(const std::string& windowsExePath, const StartOptions& options) {
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  // lpDesktop is a non-const pointer, so the name gets its own NUL-terminated buffer; it is set
  // only when a name was given.
  std::vector<char> desktop(options.desktop.begin(), options.desktop.end());
  desktop.push_back('\0');
  if (!options.desktop.empty()) startup.lpDesktop = desktop.data();

  // CreateProcessA may write into the command line, so it gets a copy.
  std::string quoted = "\"" + windowsExePath + "\"";
  std::vector<char> commandLine(quoted.begin(), quoted.end());
  commandLine.push_back('\0');

  PROCESS_INFORMATION info{};
  if (!CreateProcessA(windowsExePath.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                      nullptr,
                      options.workingDirectory.empty() ? nullptr : options.workingDirectory.c_str(),
                      &startup, &info))
    throw DriverError(LastErrorText(("CreateProcess of " + windowsExePath).c_str()));
  process_.Reset(info.hProcess);
  // Wrapped only so the thread handle is closed when the constructor ends; only the process handle
  // is kept.
  KernelHandle thread(info.hThread);
  id_ = info.dwProcessId;

  // Only a head start: callers wait for the windows they need themselves.
  WaitForInputIdle(process_.Get(), static_cast<DWORD>(kDefaultTimeout.count()));
}

AppProcess::~AppProcess() {
  // Release empties the handle, so a released process is left running.
  if (process_ && Running()) Kill();
}

bool AppProcess::Running() const { return WaitForSingleObject(process_.Get(), 0) == WAIT_TIMEOUT; }

bool AppProcess::WaitForExit(Duration timeout) const {
  return WaitForSingleObject(process_.Get(), static_cast<DWORD>(timeout.count())) == WAIT_OBJECT_0;
}

std::optional<DWORD> AppProcess::ExitCode() const {
  if (Running()) return std::nullopt;
  DWORD code = 0;
  if (!GetExitCodeProcess(process_.Get(), &code)) return std::nullopt;
  return code;
}

void AppProcess::Kill() {
  TerminateProcess(process_.Get(), 1);
  // TerminateProcess can return before the process is gone; the bounded wait lets the exit finish,
  // so that Running turns false.
  WaitForSingleObject(process_.Get(), kKillWaitMs);
}

std::vector<DWORD> AppProcess::ThreadIds() const { return ThreadIdsOf(id_); }

std::vector<DWORD> ThreadIdsOf(DWORD processId) {
  std::vector<DWORD> ids;
  SnapshotHandle snapshot(CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return ids;
  THREADENTRY32 entry{};
  entry.dwSize = sizeof entry;
  for (BOOL more = Thread32First(snapshot.Get(), &entry); more;
       more = Thread32Next(snapshot.Get(), &entry)) {
    if (entry.th32OwnerProcessID == processId) ids.push_back(entry.th32ThreadID);
    entry.dwSize = sizeof entry;
  }
  return ids;
}

std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
  std::vector<HWND> windows;
  for (DWORD thread : ThreadIdsOf(processId))
    EnumThreadWindows(thread, CollectWindow, reinterpret_cast<LPARAM>(&windows));
  return windows;
}

}  // namespace driver
