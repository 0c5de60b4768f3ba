// How fast one download runs under Wine, over loopback through the stand-in
// service, with its reports crossing to a window on another thread as they
// do in the program: the worker as built (reads of what has arrived, up to
// 64 KiB, reports at most every 100 ms) against reads of at most 1023 bytes
// with a report after each.
//
// Needs the Windows test environment (the service's port in
// TUNEVOLT_SERVICE_PORT, its proxy set in the prefix); prints MB/s.
//   download_throughput [megabytes]
#include "download/download_messages.h"
#include "download/download_worker.h"
#include "settings/download_folder.h"

#include "driver/file_hosts.h"
#include "driver/service_control.h"

#include <wininet.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

namespace {

const char kHost[] = "files.tunevolt.example";
const char kPath[] = "/bench/large.mp3";

// Takes the reports on the calling thread, which pumps messages meanwhile.
LRESULT CALLBACK CountReports(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  static unsigned long reports = 0;
  if (message == WM_DOWNLOAD_PROGRESS) {
    ++reports;
    return 0;
  }
  if (message == WM_APP) return static_cast<LRESULT>(reports);
  return DefWindowProcA(window, message, wParam, lParam);
}

HWND MakeReportWindow() {
  WNDCLASSA wc{};
  wc.lpfnWndProc = CountReports;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.lpszClassName = "TunevoltBenchReports";
  RegisterClassA(&wc);
  return CreateWindowExA(0, wc.lpszClassName, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         wc.hInstance, nullptr);
}

struct Work {
  std::function<void(HWND)> run;
  HWND reports;
};

DWORD WINAPI RunWork(void* parameter) {
  const auto* work = static_cast<const Work*>(parameter);
  work->run(work->reports);
  return 0;
}

// Runs the work on a thread of its own while this thread takes its reports;
// returns the seconds it took.
double Timed(HWND reports, const std::function<void(HWND)>& run) {
  Work work{run, reports};
  LARGE_INTEGER frequency, start, end;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  HANDLE thread = CreateThread(nullptr, 0, RunWork, &work, 0, nullptr);
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  QueryPerformanceCounter(&end);
  CloseHandle(thread);
  return static_cast<double>(end.QuadPart - start.QuadPart) /
         static_cast<double>(frequency.QuadPart);
}

// Reads of at most 1023 bytes, each written and reported at once.
void SmallReadsReportingEach(HWND reports, const std::string& target) {
  HINTERNET session = InternetOpenA("MP", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0);
  HINTERNET connection =
      InternetConnectA(session, kHost, 80, nullptr, nullptr, INTERNET_SERVICE_HTTP, 0, 1);
  HINTERNET request = HttpOpenRequestA(
      connection, "GET", kPath, nullptr, nullptr, nullptr,
      INTERNET_FLAG_EXISTING_CONNECT | INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 1);
  HttpSendRequestA(request, nullptr, 0, nullptr, 0);
  HANDLE file = CreateFileA(target.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                            FILE_ATTRIBUTE_NORMAL, nullptr);
  char buffer[1024];
  DWORD total = 0;
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request, buffer, 1023, &read) || read == 0) break;
    total += read;
    SendMessageA(reports, WM_DOWNLOAD_PROGRESS, total, 0);
    DWORD written = 0;
    WriteFile(file, buffer, read, &written, nullptr);
  }
  CloseHandle(file);
  DeleteFileA(target.c_str());
  InternetCloseHandle(request);
  InternetCloseHandle(connection);
  InternetCloseHandle(session);
}

}  // namespace

int main(int argc, char** argv) {
  const size_t megabytes = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 100;
  const size_t size = megabytes * 1000 * 1000;
  driver::ServiceControl service;
  service.Reset();
  driver::FileHosts files;
  files.PutFile(kHost, kPath, std::string(size, '\x5A'));
  const std::string url = std::string("http://") + kHost + kPath;
  HWND reports = MakeReportWindow();
  const auto cancel = CancelEvent::Create();

  const double worker =
      Timed(reports, [&](HWND window) { DownloadUrlToFile(window, url, *cancel); });
  const unsigned long workerReports =
      static_cast<unsigned long>(SendMessageA(reports, WM_APP, 0, 0));
  DeleteFileA((GetDownloadFolder() + "\\large.mp3").c_str());

  const double small = Timed(reports, [&](HWND window) {
    SmallReadsReportingEach(window, GetDownloadFolder() + "\\bench-small-reads.tmp");
  });
  const unsigned long allReports = static_cast<unsigned long>(SendMessageA(reports, WM_APP, 0, 0));

  std::printf("%zu MB body\n", megabytes);
  std::printf("worker as built:            %7.1f MB/s  (%.2f s, %lu reports)\n", megabytes / worker,
              worker, workerReports);
  std::printf("1023-byte reads, each sent: %7.1f MB/s  (%.2f s, %lu reports)\n", megabytes / small,
              small, allReports - workerReports);
  service.Reset();
  return 0;
}
