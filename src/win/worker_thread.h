#pragma once
// One piece of work on a thread of its own, for a window that must not wait
// for it: the window hears of its end by a posted message.
#include <windows.h>

#include <functional>

#include "win/kernel_handles.h"

namespace win {

class WorkerThread {
 public:
  WorkerThread() = default;
  // A thread still running is let go, not waited for: the window is going,
  // and the work owns everything it touches, so it may end whenever.
  ~WorkerThread() = default;

  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Runs `work` on a new thread, then posts `doneMessage` to `window`. False
  // when no thread could be made; the work has then not run.
  bool Start(std::function<void()> work, HWND window, UINT doneMessage);

  // From Start until Finish.
  bool Running() const { return static_cast<bool>(m_thread); }

  // On the done message: waits out the thread's last steps and lets it go.
  void Finish();

 private:
  KernelHandle m_thread;
};

}  // namespace win
