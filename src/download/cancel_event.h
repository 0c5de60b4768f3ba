#pragma once
// The event a download window sets to stop its worker. Window and worker
// each hold a share, so it lives as long as the longer-lived of the two.
// A stop is either the user's cancel, which throws the unfinished file
// away, or the program's closing, which keeps it for a later download of
// the same URL to continue.
#include <windows.h>

#include <atomic>
#include <memory>

#include "win/kernel_handles.h"

class CancelEvent {
 public:
  // Manual-reset, not signalled, unnamed: once set it stays set, for every
  // wait the worker makes. Null when the system has no event to give.
  static std::shared_ptr<CancelEvent> Create() {
    win::KernelHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event) return nullptr;
    return std::shared_ptr<CancelEvent>(new CancelEvent(std::move(event)));
  }

  // The user's cancel.
  void Set() const { SetEvent(m_event.Get()); }
  // The program's closing. A download the user has cancelled already
  // still throws its file away.
  void SetKeepingFile() {
    if (!IsSet()) m_keepFile = true;
    SetEvent(m_event.Get());
  }
  void Reset() const { ResetEvent(m_event.Get()); }
  // Looks without waiting.
  bool IsSet() const { return WaitForSingleObject(m_event.Get(), 0) == WAIT_OBJECT_0; }
  // Waits until it is set or `ms` have passed; true when it was set.
  bool WaitFor(DWORD ms) const { return WaitForSingleObject(m_event.Get(), ms) == WAIT_OBJECT_0; }
  // Whether the stop keeps the unfinished file. Meaningful once IsSet.
  bool KeepsFile() const { return m_keepFile; }
  HANDLE Handle() const { return m_event.Get(); }

 private:
  explicit CancelEvent(win::KernelHandle event) : m_event(std::move(event)) {}
  win::KernelHandle m_event;
  std::atomic<bool> m_keepFile{false};
};
