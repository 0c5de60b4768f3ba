// How fast one download runs under Wine over loopback, with its reports
// crossing to a window on another thread as they do in the program. One
// measurement per run; bench/download_bench.sh runs them interleaved with
// their floors (a bare read loop here, curl outside Wine) and reports
// ratios and medians.
//
// Needs the Windows test environment (the service's port in
// TUNEVOLT_SERVICE_PORT, its proxy set in the prefix):
//   download_throughput put PATH MEGABYTES       a file on the stand-in's file host
//   download_throughput worker URL [PROXY]       the program's worker
//   download_throughput bare URL [PROXY]         64 KiB reads, nothing else
//   download_throughput barefile URL [PROXY]     64 KiB reads, each written to a file
//   download_throughput small URL [PROXY]        1023-byte reads, each reported
//   download_throughput slow                     the worker on a 20 KB/s link
// PROXY (host:port) replaces the prefix's proxy for the run, so the same
// program reaches another server. Prints "seconds=S reports=N max_gap_ms=G".
#include "download/download_messages.h"
#include "download/download_worker.h"
#include "settings/download_folder.h"
#include "win/kernel_handles.h"

#include "driver/file_hosts.h"
#include "driver/network.h"
#include "driver/service_control.h"

#include <wininet.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace {

const char kHost[] = "files.tunevolt.example";

using Clock = std::chrono::steady_clock;

// What the window side saw: how many progress reports and the longest
// time between two of them (from the first, which sizes the bar).
struct ReportStats {
  unsigned long reports = 0;
  std::optional<Clock::time_point> last;
  Clock::duration longestGap{};
};
ReportStats g_stats;

LRESULT CALLBACK CountReports(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_DOWNLOAD_PROGRESS) {
    const auto now = Clock::now();
    if (g_stats.last) g_stats.longestGap = std::max(g_stats.longestGap, now - *g_stats.last);
    g_stats.last = now;
    ++g_stats.reports;
    return 0;
  }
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
  const auto start = Clock::now();
  HANDLE thread = CreateThread(nullptr, 0, RunWork, &work, 0, nullptr);
  while (MsgWaitForMultipleObjects(1, &thread, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  }
  CloseHandle(thread);
  return std::chrono::duration<double>(Clock::now() - start).count();
}

struct InternetCloser {
  void operator()(HINTERNET handle) const { InternetCloseHandle(handle); }
};
using Internet = std::unique_ptr<void, InternetCloser>;

// The floor: the platform's read loop with nothing of the program's around
// it. `each` reads at a time; with `report`, every read is sent to the
// window, as the oldest worker did; with `saveTo`, every read is written
// to that file, which is deleted afterwards.
void ReadLoop(HWND reports, const std::string& url, DWORD each, bool report,
              const std::string& saveTo = {}) {
  Internet session(InternetOpenA("MP", INTERNET_OPEN_TYPE_PRECONFIG, nullptr, nullptr, 0));
  Internet request(InternetOpenUrlA(session.get(), url.c_str(), nullptr, 0,
                                    INTERNET_FLAG_RELOAD | INTERNET_FLAG_NO_CACHE_WRITE, 0));
  if (!request) {
    std::fprintf(stderr, "cannot open %s: %lu\n", url.c_str(), GetLastError());
    std::exit(1);
  }
  win::FileHandle file;
  if (!saveTo.empty())
    file.Reset(CreateFileA(saveTo.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr));
  std::string buffer(each, '\0');
  DWORD total = 0;
  for (;;) {
    DWORD read = 0;
    if (!InternetReadFile(request.get(), buffer.data(), each, &read) || read == 0) break;
    total += read;
    if (report) SendMessageA(reports, WM_DOWNLOAD_PROGRESS, total, 0);
    DWORD written = 0;
    if (file) WriteFile(file.Get(), buffer.data(), read, &written, nullptr);
  }
  file.Reset();
  if (!saveTo.empty()) DeleteFileA(saveTo.c_str());
}

void RemoveSaved(const std::string& url) {
  const std::string name = url.substr(url.rfind('/') + 1);
  DeleteFileA((GetDownloadFolder() + "\\" + name).c_str());
}

int Usage() {
  std::fprintf(
      stderr,
      "usage: download_throughput put PATH MB | worker|bare|barefile|small URL [PROXY] | slow\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string mode = argv[1];

  if (mode == "put" && argc == 4) {
    driver::FileHosts().PutFile(kHost, argv[2],
                                std::string(std::strtoul(argv[3], nullptr, 10) * 1000 * 1000, 'Z'));
    return 0;
  }

  HWND reports = MakeReportWindow();
  const auto cancel = CancelEvent::Create();
  double seconds = 0;
  if (mode == "slow") {
    // 20 KB/s: 2 KB every 100 ms, 60 KB in all.
    const std::string path = "/bench/slow.mp3";
    driver::FileHosts files;
    files.PutFile(kHost, path, std::string(60'000, 'S'));
    files.Trickle(kHost, path, 2'000, 100);
    const std::string url = std::string("http://") + kHost + path;
    seconds = Timed(reports, [&](HWND window) { DownloadUrlToFile(window, url, *cancel); });
    RemoveSaved(url);
  } else if (argc == 3 || argc == 4) {
    const std::string url = argv[2];
    std::optional<driver::ScopedProxyServer> proxy;
    if (argc == 4) proxy.emplace(argv[3]);
    if (mode == "worker") {
      seconds = Timed(reports, [&](HWND window) { DownloadUrlToFile(window, url, *cancel); });
      RemoveSaved(url);
    } else if (mode == "bare") {
      seconds = Timed(reports, [&](HWND window) { ReadLoop(window, url, 64 * 1024, false); });
    } else if (mode == "barefile") {
      const std::string saveTo = GetDownloadFolder() + "\\bench-bare.tmp";
      seconds =
          Timed(reports, [&](HWND window) { ReadLoop(window, url, 64 * 1024, false, saveTo); });
    } else if (mode == "small") {
      seconds = Timed(reports, [&](HWND window) { ReadLoop(window, url, 1023, true); });
    } else {
      return Usage();
    }
  } else {
    return Usage();
  }
  std::printf("seconds=%.4f reports=%lu max_gap_ms=%.1f\n", seconds, g_stats.reports,
              std::chrono::duration<double, std::milli>(g_stats.longestGap).count());
  return 0;
}
