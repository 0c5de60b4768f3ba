// The search page with large answers, under Wine: the program's whole search
// (from pressing Search to its status line) and a sort by Title and by
// Size, each against the floor (list_floor.cpp: the same work with an
// owner-data list view, on one thread, with nothing else), in the same run
// and interleaved, as medians and ratios; and the memory each keeps per row.
//
// Needs the Windows test environment (tools/test-env.sh: the service's port
// in TUNEVOLT_SERVICE_PORT, its proxy set in the prefix).
//   list_bench [repeats [rows...]]     default: 3 repeats of 10000 100000 1000000
#include <windows.h>
#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "driver/app_process.h"
#include "driver/app_test.h"
#include "driver/controls.h"
#include "driver/environment.h"
#include "driver/list_rows.h"
#include "driver/service_control.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace driver;

constexpr int kTitleColumn = 0;
constexpr int kSizeColumn = 1;

// An answer of `rows` result lines in the service's format, its titles and
// sizes spread by a fixed pseudo-random sequence so that sorting has work.
std::string MakeAnswer(int rows) {
  std::string answer = std::to_string(rows) + "\n";
  unsigned seed = 12345;
  const auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int row = 1; row <= rows; ++row) {
    const unsigned title = next() % 100000, size = next() % 9000000 + 1000;
    answer += std::to_string(row) + "|http://files.tunevolt.example/bench/track" +
              std::to_string(row) + ".mp3|" + std::to_string(size) + "|2004-05-" +
              std::to_string(10 + row % 20) + "|128|Song " + std::to_string(title) + "|Album " +
              std::to_string(row % 997) + "|0|\n";
  }
  return answer;
}

// The controls both windows have, found by the search page's ids.
struct Subject {
  const char* name;
  HWND query, button, status, list;
  const AppProcess* process;
};

// The query control: the edit field inside the program's combo box, or the
// floor's edit itself.
Subject FindControls(const char* name, const AppProcess& process, HWND page) {
  HWND query = ChildById(page, IDC_QUERY_COMBO);
  if (HWND inner = GetWindow(query, GW_CHILD)) query = inner;
  return {name,
          query,
          ChildById(page, IDC_SEARCH_BUTTON),
          ChildById(page, IDC_SEARCH_STATUS),
          ChildById(page, IDC_RESULTS_LIST),
          &process};
}

std::string WindowText(HWND window) {
  // Another process's window: the system's copy of its text, no message.
  char text[512] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

double Since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

// Waits until the list has painted what it was last told to.
void WaitForPaint(HWND list) {
  while (GetUpdateRect(list, nullptr, FALSE)) Sleep(1);
}

// Seconds from the press of Search to the status line for `query`.
double TimeSearch(const Subject& subject, const std::string& query, int rows) {
  SetText(subject.query, query);
  const std::string expected =
      "Search for '" + query + "' Yielded " + std::to_string(rows) + " results...";
  const auto start = Clock::now();
  PostClick(subject.button);
  while (WindowText(subject.status) != expected) {
    if (Since(start) > 600) throw DriverError(std::string(subject.name) + ": no status line");
    Sleep(1);
  }
  const double took = Since(start);
  // Let it finish (history, enabling) before anything else is measured.
  while (!IsWindowEnabled(subject.button)) Sleep(1);
  WaitForPaint(subject.list);
  return took;
}

double TimeSort(const Subject& subject, int column) {
  const auto start = Clock::now();
  ClickListViewColumn(subject.list, column);
  WaitForPaint(subject.list);
  return Since(start);
}

double PrivateBytes(const AppProcess& process) {
  PROCESS_MEMORY_COUNTERS_EX counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(process.Handle(), reinterpret_cast<PROCESS_MEMORY_COUNTERS*>(&counters),
                            sizeof counters))
    return 0;
  // Wine leaves PrivateUsage at zero for another process; the committed
  // private memory is in PagefileUsage.
  return static_cast<double>(counters.PagefileUsage);
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Measures {
  std::vector<double> search, title, size;
};

void Report(const char* step, const std::vector<double>& program,
            const std::vector<double>& floor) {
  const double p = Median(program), f = Median(floor);
  std::printf("  %-14s program %8.3f s   floor %8.3f s   ratio %5.2f\n", step, p, f, p / f);
}

}  // namespace

int main(int argc, char** argv) {
  const int repeats = argc > 1 ? std::atoi(argv[1]) : 3;
  std::vector<int> sizes;
  for (int arg = 2; arg < argc; ++arg) sizes.push_back(std::atoi(argv[arg]));
  if (sizes.empty()) sizes = {10000, 100000, 1000000};

  try {
    ServiceControl service;
    for (int rows : sizes) {
      service.Reset();
      service.SetSearchBody(MakeAnswer(rows));

      AppProcess program(WindowsPathOf(TUNEVOLT_EXE_PATH));
      AppProcess floor(WindowsPathOf(LIST_FLOOR_EXE_PATH));
      const MainWindow main = WaitForMainWindow(program.Id());
      HWND floorWindow = WaitForValue<HWND>(
          [&]() -> std::optional<HWND> {
            for (HWND window : TopLevelWindowsOf(floor.Id()))
              if (ClassNameOf(window) == "TunevoltListFloor") return window;
            return std::nullopt;
          },
          "the floor's window");
      const Subject subjects[] = {FindControls("program", program, main.searchPage),
                                  FindControls("floor", floor, floorWindow)};

      Measures measures[2];
      double before[2] = {PrivateBytes(program), PrivateBytes(floor)};
      double after[2] = {};
      for (int repeat = 0; repeat < repeats; ++repeat) {
        // Alternating which goes first evens out what the machine does meanwhile.
        for (int turn = 0; turn < 2; ++turn) {
          const int which = (turn + repeat) % 2;
          const Subject& subject = subjects[which];
          const std::string query = "bench " + std::to_string(repeat);
          measures[which].search.push_back(TimeSearch(subject, query, rows));
          after[which] = PrivateBytes(*subject.process);
          measures[which].title.push_back(TimeSort(subject, kTitleColumn));
          measures[which].size.push_back(TimeSort(subject, kSizeColumn));
        }
      }
      std::printf("%d rows, %d repeats, medians:\n", rows, repeats);
      Report("whole search", measures[0].search, measures[1].search);
      Report("sort by Title", measures[0].title, measures[1].title);
      Report("sort by Size", measures[0].size, measures[1].size);
      std::printf("  memory per row: program %.0f bytes, floor %.0f bytes\n",
                  (after[0] - before[0]) / rows, (after[1] - before[1]) / rows);
      std::fflush(stdout);
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "list_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
