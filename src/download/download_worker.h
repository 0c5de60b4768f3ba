#pragma once
// The worker of one download: fetches one URL into the download folder on a
// thread of its own and reports to its window as it goes (download_messages.h).
#include <windows.h>

#include <memory>
#include <string>

#include "download/cancel_event.h"
#include "download/download_job.h"
#include "download/transfer_policy.h"
#include "win/kernel_handles.h"

// The thread's entry point; takes ownership of the DownloadJob it is given.
// Its last act posts WM_DOWNLOAD_ENDED to the job's window.
unsigned __stdcall DownloadThreadProc(void* job);

// Runs one transfer and returns when it has ended: complete, failed or
// cancelled. Outcomes are told to `dialog` or, for errors the platform has
// words for, shown in a message box of the calling thread.
// `timings` are the program's unless a test makes them short.
void DownloadUrlToFile(HWND dialog, const std::string& url, const CancelEvent& cancelEvent,
                       const TransferTimings& timings = {});

// Starts DownloadThreadProc with the job; returns the thread's handle, or an
// empty one when no thread could be started (the job is then dropped).
win::KernelHandle StartDownloadThread(std::unique_ptr<DownloadJob> job);
