#pragma once
// What a download window hands its worker thread: written once before the
// thread starts, then only read by it.
#include <windows.h>

#include <memory>
#include <string>

#include "download/cancel_event.h"
#include "download/transfer_policy.h"

struct DownloadJob {
  HWND dialog = nullptr;  // receives the worker's reports
  std::string url;        // as the search answer gave it
  std::shared_ptr<CancelEvent> cancelEvent;
  TransferTimings timings;
};
