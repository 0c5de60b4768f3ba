#pragma once
// The event a download window sets to stop its worker. Window and worker
// each hold a share, so it lives as long as the longer-lived of the two.
#include <windows.h>

#include <memory>

#include "win/kernel_handles.h"

class CancelEvent {
 public:
  // Auto-reset, not signalled, unnamed. Null when the system has no event
  // to give.
  static std::shared_ptr<CancelEvent> Create() {
    win::KernelHandle event(CreateEventA(nullptr, FALSE, FALSE, nullptr));
    if (!event) return nullptr;
    return std::shared_ptr<CancelEvent>(new CancelEvent(std::move(event)));
  }

  void Set() const { SetEvent(m_event.Get()); }
  void Reset() const { ResetEvent(m_event.Get()); }
  // Looks without waiting. Being auto-reset, the event is clear again after
  // a look that saw it set; the worker stops at the first one.
  bool IsSet() const { return WaitForSingleObject(m_event.Get(), 0) == WAIT_OBJECT_0; }

 private:
  explicit CancelEvent(win::KernelHandle event) : m_event(std::move(event)) {}
  win::KernelHandle m_event;
};
