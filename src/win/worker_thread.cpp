#include "win/worker_thread.h"

#include <process.h>

#include <memory>

namespace win {

namespace {

struct Job {
  std::function<void()> work;
  HWND window;
  UINT doneMessage;
};

unsigned __stdcall RunJob(void* parameter) {
  const std::unique_ptr<Job> job(static_cast<Job*>(parameter));
  job->work();
  // Fails harmlessly when the window has gone meanwhile.
  PostMessageA(job->window, job->doneMessage, 0, 0);
  return 0;
}

}  // namespace

bool WorkerThread::Start(std::function<void()> work, HWND window, UINT doneMessage) {
  auto job = std::make_unique<Job>(Job{std::move(work), window, doneMessage});
  // Through the C runtime, which sets up its per-thread data for the thread.
  const uintptr_t thread = _beginthreadex(nullptr, 0, &RunJob, job.get(), 0, nullptr);
  if (thread == 0) return false;
  job.release();  // the thread owns it now
  m_thread.Reset(reinterpret_cast<HANDLE>(thread));
  return true;
}

void WorkerThread::Finish() {
  if (!m_thread) return;
  // The done message is the thread's last act, so this wait is short.
  WaitForSingleObject(m_thread.Get(), INFINITE);
  m_thread.Reset();
}

}  // namespace win
