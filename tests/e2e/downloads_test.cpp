// Downloads in the real program: from a search result to a file in the
// download folder, through the download window, and what the window shows.
#include "driver/dialogs.h"
#include "driver/file_hosts.h"
#include "driver/fresh_copy_test.h"
#include "driver/row_actions.h"

#include <commctrl.h>
#include <psapi.h>

#include <algorithm>
#include <iostream>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>

namespace {

using namespace driver;

constexpr const char* kFilesHost = "files.tunevolt.example";
constexpr const char* kWindowCaption = "Downloading MP3";
constexpr const char* kDoneText = "Download DONE! - OK";
constexpr const char* kFailedText = "DOWNLOAD ERROR - CANCEL";

// The download window's only button keeps the id of Cancel in every state.
constexpr int kButton = IDCANCEL;

std::string UrlOf(const std::string& path) { return std::string("http://") + kFilesHost + path; }

// A search answer with one row per URL; the program shows the last line on top.
std::string AnswerFor(const std::vector<std::string>& urls) {
  std::string body = std::to_string(urls.size()) + "\n";
  int n = 0;
  for (const std::string& url : urls) {
    const std::string number = std::to_string(++n);
    body += number + "|" + url + "|1000|2004-05-01|128|Track " + number + "|Downloads|0|\n";
  }
  return body;
}

std::string ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Without opening it: a transfer's open file may be read, but not by a
// reader that would not let it be renamed.
std::uint64_t SizeOf(const std::string& path) {
  WIN32_FILE_ATTRIBUTE_DATA data{};
  if (!GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data)) return 0;
  return (static_cast<std::uint64_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

// Every name in a folder, "." and ".." left out.
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  WIN32_FIND_DATAA entry{};
  HANDLE listing = FindFirstFileA((folder + "\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return names;
  do {
    const std::string name = entry.cFileName;
    if (name != "." && name != "..") names.insert(name);
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return names;
}

class DownloadsTest : public FreshCopyTest {
 protected:
  // Searches and double-clicks the result row for `url` (the only row).
  HWND DownloadByDoubleClick(const std::string& url) {
    service_.SetSearchBody(AnswerFor({url}));
    Search("download me");
    DoubleClickListViewRow(SearchControl(IDC_RESULTS_LIST), 0);
    return WaitForDialog(App().Id(), kWindowCaption);
  }

  static std::string ButtonText(HWND window) { return TextOf(ChildById(window, kButton)); }

  void WaitForOutcome(HWND window, const char* buttonText) {
    ASSERT_TRUE(WaitFor([&] { return ButtonText(window) == buttonText; },
                        std::string("the download window to read \"") + buttonText + "\""));
  }

  FileHosts files_;
};

TEST_F(DownloadsTest, DoubleClickedResultIsDownloadedAndListedAfterATabChange) {
  const std::string bytes = TestFileBytes(3'000'000);
  files_.PutFile(kFilesHost, "/e2e/whole%20song.mp3", bytes);

  HWND window = DownloadByDoubleClick(UrlOf("/e2e/whole song.mp3"));
  WaitForOutcome(window, kDoneText);

  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_SOURCE)),
            std::string("whole%20song.mp3 from ") + kFilesHost);
  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)),
            "3000k of 3000k bytes transfered.");
  const std::string folder = Folder();
  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_TO)), "..." + folder.substr(folder.size() - 30));
  // Saved under its readable name.
  EXPECT_TRUE(ReadFileBytes(FolderPath("whole song.mp3")) == bytes)
      << "the saved file differs from the served one";
  EXPECT_EQ(NamesIn(folder), std::set<std::string>{"whole song.mp3"});

  // Placed at the top-left corner of the main window's client area.
  POINT corner{0, 0};
  ClientToScreen(main_.window, &corner);
  const RECT placed = WindowRect(window);
  EXPECT_EQ(placed.left, corner.x);
  EXPECT_EQ(placed.top, corner.y);

  HWND page = ChildDialogHolding(main_.tabs, IDC_DOWNLOADS_LIST);
  SelectTab(main_.tabs, 1);
  HWND list = ChildById(page, IDC_DOWNLOADS_LIST);
  ASSERT_EQ(ListViewRowCount(list), 1);
  EXPECT_EQ(ListViewCellText(list, 0, 0), "3000k");
  EXPECT_EQ(ListViewCellText(list, 0, 2), "whole song.mp3");

  // The button now closes the window, and it is gone, not only hidden.
  Click(ChildById(window, kButton));
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(DownloadsTest, EachSelectedResultGetsAWindowWithItsOwnOutcome) {
  files_.PutFile(kFilesHost, "/e2e/found.mp3", TestFileBytes(5'000));
  service_.SetSearchBody(AnswerFor({UrlOf("/e2e/found.mp3"), UrlOf("/e2e/missing.mp3")}));
  Search("two rows");
  HWND results = SearchControl(IDC_RESULTS_LIST);
  ASSERT_EQ(ListViewRowCount(results), 2);

  for (int row = 0; row < 2; ++row) {
    SelectListViewRow(results, row);
    Click(SearchControl(IDC_DOWNLOAD_SELECTED));
  }
  std::vector<HWND> windows;
  ASSERT_TRUE(
      WaitFor([&] { return (windows = OpenDialogs(App().Id(), kWindowCaption)).size() == 2; },
              "two download windows"));

  std::map<std::string, HWND> bySource;
  for (HWND window : windows) {
    ASSERT_TRUE(WaitFor([&] { return !TextOf(ChildById(window, IDC_DOWNLOAD_SOURCE)).empty(); },
                        "the source text"));
    bySource[TextOf(ChildById(window, IDC_DOWNLOAD_SOURCE))] = window;
  }
  const std::string found = std::string("found.mp3 from ") + kFilesHost;
  const std::string missing = std::string("missing.mp3 from ") + kFilesHost;
  ASSERT_EQ(bySource.count(found), 1u);
  ASSERT_EQ(bySource.count(missing), 1u);
  WaitForOutcome(bySource[found], kDoneText);
  WaitForOutcome(bySource[missing], kFailedText);
  EXPECT_EQ(TextOf(ChildById(bySource[found], IDC_DOWNLOAD_PROGRESS_TEXT)),
            "5k of 5k bytes transfered.");
  EXPECT_EQ(TextOf(ChildById(bySource[missing], IDC_DOWNLOAD_PROGRESS_TEXT)),
            "The server answered 404.");
  EXPECT_EQ(NamesIn(Folder()), std::set<std::string>{"found.mp3"});
}

TEST_F(DownloadsTest, WindowShowsTheSizeFirstThenProgressAndWidensItsButtonAtTheEnd) {
  const std::string bytes = TestFileBytes(300'000);
  files_.PutFile(kFilesHost, "/e2e/slow.mp3", bytes);
  // The headers come at once; each half of the body after a pause.
  files_.Trickle(kFilesHost, "/e2e/slow.mp3", 150'000, 800);

  HWND window = DownloadByDoubleClick(UrlOf("/e2e/slow.mp3"));
  HWND bar = ChildById(window, IDC_DOWNLOAD_PROGRESS_BAR);
  HWND button = ChildById(window, kButton);

  // The first report sizes the bar and changes no text.
  ASSERT_TRUE(WaitFor([&] { return Send(bar, PBM_GETRANGE, FALSE, 0) == 300'000; },
                      "the bar to take the size"));
  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)), "");
  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_RATE)), "");
  EXPECT_EQ(TextOf(button), "Cancel");
  const RECT before = RectIn(button, window);

  WaitForOutcome(window, kDoneText);
  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)),
            "300k of 300k bytes transfered.");
  EXPECT_EQ(Send(bar, PBM_GETPOS), 300'000);
  const std::string rate = TextOf(ChildById(window, IDC_DOWNLOAD_RATE));
  EXPECT_EQ(rate.substr(rate.find(' ')), " kb/sec");
  const RECT after = RectIn(button, window);
  EXPECT_EQ(after.left, before.left - 50);
  EXPECT_EQ(Width(after), Width(before) + 100);
  EXPECT_EQ(after.top, before.top);
  EXPECT_EQ(Height(after), Height(before));
}

TEST_F(DownloadsTest, ReplyWithoutLengthCountsBytesAndEndsWithAFullBar) {
  files_.PutFile(kFilesHost, "/e2e/unsized.mp3", TestFileBytes(300'000));
  files_.ServeWithoutLength(kFilesHost, "/e2e/unsized.mp3");

  HWND window = DownloadByDoubleClick(UrlOf("/e2e/unsized.mp3"));
  WaitForOutcome(window, kDoneText);

  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)), "300k bytes transfered.");
  HWND bar = ChildById(window, IDC_DOWNLOAD_PROGRESS_BAR);
  EXPECT_EQ(GetWindowLongA(bar, GWL_STYLE) & PBS_MARQUEE, 0) << "still running without an end";
  EXPECT_EQ(Send(bar, PBM_GETPOS), Send(bar, PBM_GETRANGE, FALSE, 0));
  EXPECT_EQ(ReadFileBytes(FolderPath("unsized.mp3")).size(), 300'000u);
}

TEST_F(DownloadsTest, FailedDownloadFillsTheBarAndWidensTheButton) {
  // A download that is still running shows the button as the template has it.
  files_.PutFile(kFilesHost, "/e2e/slow.mp3", TestFileBytes(100'000));
  files_.Trickle(kFilesHost, "/e2e/slow.mp3", 1'000, 1'000);
  service_.SetSearchBody(AnswerFor({UrlOf("/e2e/slow.mp3"), UrlOf("/e2e/nowhere.mp3")}));
  Search("one fails");
  HWND results = SearchControl(IDC_RESULTS_LIST);
  SelectListViewRow(results, 1);
  Click(SearchControl(IDC_DOWNLOAD_SELECTED));
  HWND running = WaitForDialog(App().Id(), kWindowCaption);
  SelectListViewRow(results, 0);
  Click(SearchControl(IDC_DOWNLOAD_SELECTED));
  HWND failed = WaitForValue<HWND>(
      [&]() -> std::optional<HWND> {
        for (HWND window : OpenDialogs(App().Id(), kWindowCaption))
          if (window != running) return window;
        return std::nullopt;
      },
      "the second download window");

  WaitForOutcome(failed, kFailedText);

  HWND bar = ChildById(failed, IDC_DOWNLOAD_PROGRESS_BAR);
  EXPECT_EQ(Send(bar, PBM_GETRANGE, TRUE, 0), 1);
  EXPECT_EQ(Send(bar, PBM_GETRANGE, FALSE, 0), 2);
  EXPECT_EQ(Send(bar, PBM_GETPOS), 2);
  EXPECT_EQ(TextOf(ChildById(running, kButton)), "Cancel");
  const RECT before = RectIn(ChildById(running, kButton), running);
  const RECT after = RectIn(ChildById(failed, kButton), failed);
  EXPECT_EQ(after.left, before.left - 50);
  EXPECT_EQ(Width(after), Width(before) + 100);
  EXPECT_EQ(after.top, before.top);
  EXPECT_FALSE(NamesIn(Folder()).count("nowhere.mp3"));
}

TEST_F(DownloadsTest, CancelLeavesNothingBehindAndClosingKeepsOnlyThePartialFile) {
  files_.PutFile(kFilesHost, "/e2e/endless.mp3", TestFileBytes(2'000'000));
  files_.Trickle(kFilesHost, "/e2e/endless.mp3", 10'000, 100);

  // Cancelled by its button.
  HWND cancelled = DownloadByDoubleClick(UrlOf("/e2e/endless.mp3"));
  ASSERT_TRUE(WaitFor([&] { return !NamesIn(Folder()).empty(); }, "the transfer to write"));
  Click(ChildById(cancelled, kButton));
  EXPECT_FALSE(IsWindow(cancelled) && IsVisible(cancelled));
  ASSERT_TRUE(WaitFor([&] { return NamesIn(Folder()).empty(); }, "the unfinished file to go"));
  ASSERT_TRUE(WaitFor([&] { return !IsWindow(cancelled); }, "the cancelled window to go"));

  // Still running when the program closes: what came is kept, under names
  // the downloads page never lists, for a later download to continue.
  DoubleClickListViewRow(SearchControl(IDC_RESULTS_LIST), 0);
  ASSERT_TRUE(WaitFor([&] { return !NamesIn(Folder()).empty(); }, "the transfer to write"));
  Post(main_.window, WM_SYSCOMMAND, SC_CLOSE);
  HWND prompt = WaitForDialog(App().Id(), "Please tell your friends!");
  PostClick(ChildById(prompt, IDCANCEL));
  ASSERT_TRUE(App().WaitForExit()) << "the program still runs";
  EXPECT_EQ(App().ExitCode(), 0u);
  for (const std::string& name : NamesIn(Folder())) {
    EXPECT_EQ(name.rfind("~tunevolt-", 0), 0u) << name;
    EXPECT_NE(name.substr(name.size() - 3), "mp3") << name;
  }
}

// Closed during a 20 MB transfer, started again, the same result downloaded
// again: the transfer goes on from the bytes the first one kept.
TEST_F(DownloadsTest, DownloadingAgainAfterClosingContinuesThePartialFile) {
  const std::string bytes = TestFileBytes(20'000'000);
  files_.PutFile(kFilesHost, "/e2e/large.mp3", bytes);
  // The first answer stops at 5 MB and stays open.
  service_.StallAfter(kFilesHost, "/e2e/large.mp3", 5'000'000, 1);
  HWND window = DownloadByDoubleClick(UrlOf("/e2e/large.mp3"));
  // Every byte that came is on disk, none held back by the stalled read.
  ASSERT_TRUE(WaitFor(
      [&] {
        for (const std::string& name : NamesIn(Folder()))
          if (name.find(".part") != std::string::npos &&
              name.find(".resume") == std::string::npos && SizeOf(FolderPath(name)) == 5'000'000)
            return true;
        return false;
      },
      "5 MB on disk"));

  Post(main_.window, WM_SYSCOMMAND, SC_CLOSE);
  HWND prompt = WaitForDialog(App().Id(), "Please tell your friends!");
  PostClick(ChildById(prompt, IDCANCEL));
  ASSERT_TRUE(App().WaitForExit()) << "the program still runs";
  const std::set<std::string> left = NamesIn(Folder());
  ASSERT_EQ(left.size(), 2u) << "the partial file and what it holds";
  const std::string held = ReadFileBytes(FolderPath(*left.begin()));
  EXPECT_EQ(held.size(), 5'000'000u);
  EXPECT_TRUE(held == bytes.substr(0, held.size()));

  StartProgram();
  window = DownloadByDoubleClick(UrlOf("/e2e/large.mp3"));
  WaitForOutcome(window, kDoneText);

  EXPECT_EQ(TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)),
            "20000k of 20000k bytes transfered.");
  EXPECT_EQ(NamesIn(Folder()), std::set<std::string>{"large.mp3"});
  EXPECT_TRUE(ReadFileBytes(FolderPath("large.mp3")) == bytes) << "the saved file differs";
  const std::vector<LogEntry> requests = service_.LogFor(UrlOf("/e2e/large.mp3"));
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].range, "");
  EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(held.size()) + "-");
  EXPECT_FALSE(requests[1].ifRange.empty());
}

// Ten downloads at once: four run, the others wait in their windows and
// start in turn; one cancelled while it waits never reaches the server.
TEST_F(DownloadsTest, BeyondFourAtOnceDownloadsWaitTheirTurn) {
  // Answers of earlier tests the service has not yet seen end would count
  // as this program's: counting starts once they have.
  const int before = service_.OpenFileConnections();
  if (before > 0) std::cout << before << " file answers of earlier tests still open\n";
  ASSERT_TRUE(WaitFor([&] { return service_.OpenFileConnections() == 0; },
                      "earlier answers to end (" + std::to_string(before) + " open)"));
  service_.Reset();
  std::vector<std::string> urls;
  for (int n = 0; n < 10; ++n) {
    const std::string path = "/e2e/queued" + std::to_string(n) + ".mp3";
    files_.PutFile(kFilesHost, path, TestFileBytes(20'000));
    // Long enough that none ends before all ten have started.
    files_.Trickle(kFilesHost, path, 5'000, 800);
    urls.push_back(UrlOf(path));
  }
  service_.SetSearchBody(AnswerFor(urls));
  Search("ten rows");
  HWND results = SearchControl(IDC_RESULTS_LIST);
  ASSERT_EQ(ListViewRowCount(results), 10);

  std::vector<HWND> windows;  // in the order started
  for (int row = 0; row < 10; ++row) {
    SelectListViewRow(results, row);
    Click(SearchControl(IDC_DOWNLOAD_SELECTED));
    windows.push_back(WaitForValue<HWND>(
        [&]() -> std::optional<HWND> {
          for (HWND window : OpenDialogs(App().Id(), kWindowCaption))
            if (std::find(windows.begin(), windows.end(), window) == windows.end()) return window;
          return std::nullopt;
        },
        "download window " + std::to_string(row + 1)));
  }
  const auto waiting = [&] {
    int count = 0;
    for (HWND window : windows)
      if (IsWindow(window) && TextOf(ChildById(window, IDC_DOWNLOAD_PROGRESS_TEXT)) ==
                                  "Waiting for another download to finish...")
        ++count;
    return count;
  };
  EXPECT_EQ(waiting(), 6);
  for (size_t n = 4; n < windows.size(); ++n)
    EXPECT_EQ(TextOf(ChildById(windows[n], IDC_DOWNLOAD_SOURCE)), "")
        << "window " << n + 1 << " started";

  // The last one is cancelled while it waits: its window goes at once.
  Click(ChildById(windows.back(), kButton));
  EXPECT_FALSE(IsWindow(windows.back()));
  windows.pop_back();

  for (HWND window : windows) WaitForOutcome(window, kDoneText);
  std::set<std::string> expected;
  // Rows are listed last line first: the last row started is the first URL.
  for (int n = 1; n < 10; ++n) expected.insert("queued" + std::to_string(n) + ".mp3");
  EXPECT_EQ(NamesIn(Folder()), expected);
  EXPECT_TRUE(service_.LogFor(UrlOf("/e2e/queued0.mp3")).empty());
  EXPECT_EQ(service_.LogFor(UrlOf("/e2e/queued")).size(), 9u);
  EXPECT_LE(service_.MaxOpenFileConnections(), 4);
}

// What the program holds of the system's: kernel handles, windows (every
// window of its threads, children too) and private memory.
struct Holdings {
  DWORD handles = 0;
  int windows = 0;
  SIZE_T privateBytes = 0;
};

BOOL CALLBACK CountWindow(HWND window, LPARAM counts) {
  auto* count = reinterpret_cast<std::pair<DWORD, int>*>(counts);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != count->first) return TRUE;
  ++count->second;
  EnumChildWindows(window, CountWindow, counts);
  return TRUE;
}

// The system's list of every process's handles: Wine has no per-process
// handle count, but keeps this list.
DWORD HandleCountOf(DWORD processId) {
  struct Entry {  // SYSTEM_HANDLE_ENTRY
    ULONG ownerPid;
    BYTE objectType;
    BYTE flags;
    USHORT value;
    PVOID object;
    ULONG access;
  };
  using Query = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);
  const auto query = reinterpret_cast<Query>(reinterpret_cast<void*>(
      GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQuerySystemInformation")));
  constexpr ULONG kSystemHandleInformation = 16;
  std::vector<char> buffer(1 << 20);
  for (;;) {
    ULONG length = 0;
    const LONG status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &length);
    if (status == 0) break;
    if (buffer.size() >= (1u << 28)) return 0;
    buffer.resize(buffer.size() * 2);
  }
  const ULONG count = *reinterpret_cast<const ULONG*>(buffer.data());
  const auto* entries = reinterpret_cast<const Entry*>(buffer.data() + sizeof(ULONG_PTR));
  DWORD owned = 0;
  for (ULONG i = 0; i < count; ++i)
    if (entries[i].ownerPid == processId) ++owned;
  return owned;
}

Holdings HoldingsOf(HANDLE process, DWORD processId) {
  Holdings holdings;
  holdings.handles = HandleCountOf(processId);
  std::pair<DWORD, int> counts{processId, 0};
  EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&counts));
  holdings.windows = counts.second;
  // The commit charge: the private memory (Wine reports no PrivateUsage).
  PROCESS_MEMORY_COUNTERS memory{};
  memory.cb = sizeof memory;
  if (GetProcessMemoryInfo(process, &memory, sizeof memory))
    holdings.privateBytes = memory.PagefileUsage;
  return holdings;
}

// Downloads in a row, each window closed when it is done: what one took of
// the system's comes back when its window closes.
TEST_F(DownloadsTest, ClosedDownloadWindowsGiveBackTheirHandlesAndWindows) {
  constexpr int kDownloads = 200;
  files_.PutFile(kFilesHost, "/e2e/again.mp3", TestFileBytes(2'000));
  service_.SetSearchBody(AnswerFor({UrlOf("/e2e/again.mp3")}));
  Search("again");
  HWND results = SearchControl(IDC_RESULTS_LIST);
  SelectListViewRow(results, 0);
  const auto downloadAndClose = [&] {
    Click(SearchControl(IDC_DOWNLOAD_SELECTED));
    HWND window = WaitForDialog(App().Id(), kWindowCaption);
    WaitForOutcome(window, kDoneText);
    Click(ChildById(window, kButton));
    ASSERT_TRUE(WaitFor([&] { return !IsWindow(window); }, "the window to go"));
    for (const std::string& name : NamesIn(Folder())) DeleteFileA(FolderPath(name).c_str());
  };
  // The first one sets up what every later one shares (the Internet
  // library's state, the dialog's class).
  downloadAndClose();
  const Holdings before = HoldingsOf(App().Handle(), App().Id());
  ASSERT_GT(before.handles, 0u) << "no way to count the program's handles";
  ASSERT_GT(before.windows, 0);
  ASSERT_GT(before.privateBytes, 0u) << "no way to measure the program's memory";

  for (int n = 0; n < kDownloads; ++n) {
    downloadAndClose();
    if (HasFatalFailure()) return;
  }

  const Holdings after = HoldingsOf(App().Handle(), App().Id());
  // Within a few: the system's own caches may keep a handle or two.
  EXPECT_LE(after.handles, before.handles + 5) << "before " << before.handles;
  EXPECT_LE(after.windows, before.windows) << "before " << before.windows;
  EXPECT_LE(after.privateBytes, before.privateBytes + 2 * 1024 * 1024)
      << "before " << before.privateBytes;
  std::printf("after %d downloads: handles %lu -> %lu, windows %d -> %d, private %lu -> %lu KiB\n",
              kDownloads, before.handles, after.handles, before.windows, after.windows,
              static_cast<unsigned long>(before.privateBytes / 1024),
              static_cast<unsigned long>(after.privateBytes / 1024));
}

}  // namespace
