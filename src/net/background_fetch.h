#pragma once
// A GET that runs off the user-interface thread, so the window goes on
// painting and answering the user meanwhile. The window hears of its end by
// WM_FETCH_DONE and then takes the result, reporting any failure itself, on
// its own thread, as a synchronous fetch would have.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

#include "net/fetch_url.h"
#include "win/worker_thread.h"

// Posted to the window that started a fetch once the fetch has ended.
inline constexpr UINT WM_FETCH_DONE = WM_APP + 40;

class BackgroundFetch {
 public:
  // Work on the result that need not wait for the window, such as reading
  // a large answer into rows; it runs on the worker after the fetch.
  using Digest = std::function<void(FetchResult&)>;

  // Starts fetching `url`, then digesting it; WM_FETCH_DONE reaches `window`
  // when both have ended. Where no thread can be made, they run here and
  // the message comes all the same.
  void Start(const std::string& url, HWND window, Digest digest = {});

  // From Start until Take.
  bool Running() const { return static_cast<bool>(m_result); }

  // On WM_FETCH_DONE: what the fetch gave.
  FetchResult Take();

 private:
  win::WorkerThread m_worker;
  // Shared with the worker, which may outlive this object when the window
  // closes mid-request.
  std::shared_ptr<FetchResult> m_result;
};
