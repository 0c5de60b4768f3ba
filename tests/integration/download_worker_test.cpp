// The download worker against the stand-in service: what it tells its
// window, in which order, and what it leaves in the download folder. The
// window is a recorder on the worker's own thread, so every report is
// taken in as the worker sends it.
#include "download/download_messages.h"
#include "download/download_manager.h"
#include "download/download_worker.h"
#include "download/local_file_name.h"
#include "settings/download_folder.h"

#include "driver/environment.h"
#include "driver/file_hosts.h"
#include "driver/message_boxes.h"
#include "driver/network.h"
#include "driver/service_control.h"

#include <gtest/gtest.h>

#include "peer_file_server.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using driver::FileHosts;
using driver::ServiceControl;
using driver::TestFileBytes;

const std::string kHost = "files.tunevolt.example";

std::string UrlOf(const std::string& path) { return "http://" + kHost + path; }

struct Report {
  UINT message;
  WPARAM bytes;
  LPARAM size;
  std::string text;  // the source text, or the failure's reason
};

// A hidden window that keeps every report it is sent and may act on it,
// as the user would while the window shows it.
class ReportRecorder {
 public:
  using OnReport = std::function<void(const Report&)>;

  explicit ReportRecorder(OnReport onReport = {}) : onReport_(std::move(onReport)) {
    static const ATOM windowClass = [] {
      WNDCLASSA wc{};
      wc.lpfnWndProc = &ReportRecorder::WindowProc;
      wc.hInstance = GetModuleHandleA(nullptr);
      wc.lpszClassName = "TunevoltTestReportRecorder";
      return RegisterClassA(&wc);
    }();
    window_ = CreateWindowExA(0, MAKEINTATOM(windowClass), "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                              GetModuleHandleA(nullptr), this);
    if (!window_) throw driver::DriverError("cannot create the report recorder's window");
  }
  ~ReportRecorder() { DestroyWindow(window_); }
  ReportRecorder(const ReportRecorder&) = delete;
  ReportRecorder& operator=(const ReportRecorder&) = delete;

  HWND Handle() const { return window_; }
  const std::vector<Report>& Reports() const { return reports_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
      auto* create = reinterpret_cast<CREATESTRUCTA*>(lParam);
      SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<ReportRecorder*>(GetWindowLongPtrA(window, GWLP_USERDATA));
    if (self && message >= WM_DOWNLOAD_SOURCE && message <= WM_DOWNLOAD_RETRYING) {
      Report report{message, wParam, lParam, {}};
      const bool carriesText = message == WM_DOWNLOAD_SOURCE || message == WM_DOWNLOAD_FAILED ||
                               message == WM_DOWNLOAD_RETRYING;
      if (carriesText && wParam) report.text = reinterpret_cast<const char*>(wParam);
      self->reports_.push_back(report);
      if (self->onReport_) self->onReport_(report);
      return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
  }

  OnReport onReport_;
  HWND window_ = nullptr;
  std::vector<Report> reports_;
};

struct Outcome {
  std::vector<Report> reports;
  std::vector<std::string> boxes;  // texts of the message boxes, in order
};

// The program's figures made short: a test waits a fraction of a second
// where a user would wait seconds. The stall still outlasts every pause a
// trickled test file makes.
TransferTimings ShortTimings() {
  TransferTimings timings;
  timings.stall = std::chrono::milliseconds(2000);
  timings.firstRetryWait = std::chrono::milliseconds(20);
  timings.longestRetryAfter = std::chrono::milliseconds(100);
  return timings;
}

// Runs one download on a thread of its own, dismissing its message boxes.
// onReport sees each report with the download's cancel event at hand.
Outcome Download(const std::string& url,
                 std::function<void(const Report&, CancelEvent&)> onReport = {},
                 const TransferTimings& timings = ShortTimings()) {
  Outcome outcome;
  const std::shared_ptr<CancelEvent> cancel = CancelEvent::Create();
  for (const driver::MessageBoxInfo& box : driver::RunDismissingMessageBoxes([&] {
         ReportRecorder recorder([&](const Report& report) {
           if (onReport) onReport(report, *cancel);
         });
         DownloadUrlToFile(recorder.Handle(), url, *cancel, timings);
         outcome.reports = recorder.Reports();
       }))
    outcome.boxes.push_back(box.text);
  return outcome;
}

bool IsFinal(const Report& report) {
  return report.message == WM_DOWNLOAD_DONE || report.message == WM_DOWNLOAD_FAILED;
}

// Source, the size, progress that only grows and ends at the size, done.
void ExpectCompleteReports(const std::vector<Report>& reports, const std::string& source,
                           LPARAM size, uint64_t bytes) {
  ASSERT_GE(reports.size(), 3u);
  EXPECT_EQ(reports.front().message, WM_DOWNLOAD_SOURCE);
  EXPECT_EQ(reports.front().text, source);
  EXPECT_EQ(reports[1].message, WM_DOWNLOAD_PROGRESS);
  EXPECT_EQ(reports[1].bytes, 0u);
  EXPECT_EQ(reports[1].size, size);
  WPARAM previous = 0;
  for (size_t i = 2; i + 1 < reports.size(); ++i) {
    EXPECT_EQ(reports[i].message, WM_DOWNLOAD_PROGRESS) << "report " << i;
    EXPECT_GT(reports[i].bytes, previous) << "report " << i;
    EXPECT_EQ(reports[i].size, size) << "report " << i;
    previous = reports[i].bytes;
  }
  EXPECT_EQ(previous, bytes) << "the last progress report";
  EXPECT_EQ(reports.back().message, WM_DOWNLOAD_DONE);
}

std::string FolderPath(const std::string& name) { return GetDownloadFolder() + "\\" + name; }

// Every entry of the download folder, by name, with its bytes (empty for a
// folder): unfinished files would show here too.
std::map<std::string, std::string> FolderContents() {
  std::map<std::string, std::string> contents;
  WIN32_FIND_DATAA entry{};
  HANDLE listing = FindFirstFileA(FolderPath("*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return contents;
  do {
    const std::string name = entry.cFileName;
    if (name == "." || name == "..") continue;
    std::string bytes;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      std::ifstream in(FolderPath(name), std::ios::binary);
      std::ostringstream read;
      read << in.rdbuf();
      bytes = read.str();
    }
    contents[name] = bytes;
  } while (FindNextFileA(listing, &entry));
  FindClose(listing);
  return contents;
}

void ClearFolder() {
  for (const auto& [name, bytes] : FolderContents()) {
    const std::string path = FolderPath(name);
    if (!DeleteFileA(path.c_str())) RemoveDirectoryA(path.c_str());
  }
}

void WriteFolderFile(const std::string& name, const std::string& bytes) {
  std::ofstream(FolderPath(name), std::ios::binary) << bytes;
}

std::vector<std::string> Names(const std::map<std::string, std::string>& contents) {
  std::vector<std::string> names;
  for (const auto& entry : contents) names.push_back(entry.first);
  return names;
}

class DownloadWorkerTest : public testing::Test {
 protected:
  void SetUp() override {
    service_.Reset();
    ClearFolder();
  }
  void TearDown() override { ClearFolder(); }

  // The requests the file host saw for this URL prefix.
  std::vector<driver::LogEntry> FileRequests(const std::string& urlPrefix = UrlOf("/")) const {
    return service_.LogFor(urlPrefix);
  }

  ServiceControl service_;
  FileHosts files_;
};

TEST_F(DownloadWorkerTest, CompleteDownloadReportsInOrderAndSavesTheServedBytes) {
  for (const size_t size : {size_t{0}, size_t{3'000'000}}) {
    SCOPED_TRACE(size);
    service_.Reset();
    ClearFolder();
    const std::string bytes = TestFileBytes(size);
    files_.PutFile(kHost, "/albums/whole.mp3", bytes);

    const Outcome outcome = Download(UrlOf("/albums/whole.mp3"));

    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
    if (size == 0) {
      // No body, so no progress beyond the size.
      ASSERT_EQ(outcome.reports.size(), 3u);
      EXPECT_EQ(outcome.reports[1].message, WM_DOWNLOAD_PROGRESS);
      EXPECT_EQ(outcome.reports[1].bytes, 0u);
      EXPECT_EQ(outcome.reports[1].size, 0);
      EXPECT_EQ(outcome.reports[2].message, WM_DOWNLOAD_DONE);
    } else {
      ExpectCompleteReports(outcome.reports, "whole.mp3 from " + kHost, 3'000'000, 3'000'000);
    }
    const auto contents = FolderContents();
    EXPECT_EQ(Names(contents), std::vector<std::string>{"whole.mp3"});
    EXPECT_TRUE(contents.count("whole.mp3") && contents.at("whole.mp3") == bytes)
        << "the saved bytes differ from the served ones";

    const auto requests = FileRequests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].url, UrlOf("/albums/whole.mp3"));
    EXPECT_EQ(requests[0].userAgent, "MP");
  }
}

TEST_F(DownloadWorkerTest, ReplyWithoutLengthIsDownloadedToItsEnd) {
  const std::string bytes = TestFileBytes(700'000);
  files_.PutFile(kHost, "/chunked.mp3", bytes);
  files_.ServeWithoutLength(kHost, "/chunked.mp3");

  const Outcome outcome = Download(UrlOf("/chunked.mp3"));

  EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
  ExpectCompleteReports(outcome.reports, "chunked.mp3 from " + kHost, kUnknownDownloadSize,
                        700'000);
  const auto contents = FolderContents();
  ASSERT_EQ(Names(contents), std::vector<std::string>{"chunked.mp3"});
  EXPECT_TRUE(contents.at("chunked.mp3") == bytes);
}

TEST_F(DownloadWorkerTest, RedirectedDownloadKeepsTheNameItWasAskedFor) {
  const std::string bytes = TestFileBytes(50'000);
  files_.PutFile("mirror.example", "/pool/x9.mp3", bytes);
  files_.PutFile(kHost, "/song.mp3", "never served");
  files_.Redirect(kHost, "/song.mp3", "http://mirror.example/pool/x9.mp3");

  const Outcome outcome = Download(UrlOf("/song.mp3"));

  ExpectCompleteReports(outcome.reports, "song.mp3 from " + kHost, 50'000, 50'000);
  const auto contents = FolderContents();
  ASSERT_EQ(Names(contents), std::vector<std::string>{"song.mp3"});
  EXPECT_TRUE(contents.at("song.mp3") == bytes);
}

// Each other byte inverted: the new version ChangeAfter makes of a file.
std::string Inverted(std::string bytes) {
  for (char& c : bytes) c = static_cast<char>(~c);
  return bytes;
}

// A fault (where, how many times, what the server answers), the requests
// the file host must see (the Range header of each GET), and the outcome.
// Failures that may heal are tried again, five times at most, each wait
// announced, and continue from the bytes held; the rest end at the first
// answer. What fails leaves no file.
TEST_F(DownloadWorkerTest, FaultTableRetriesResumesOrFailsAtOnce) {
  constexpr std::size_t kMb = 1'000'000;
  const std::string path = "/x.mp3";
  struct Case {
    const char* name;
    std::size_t size;  // of the file served; none for 0
    std::function<void(ServiceControl&)> arrange;
    std::function<void(ServiceControl&)> duringFirstWait;
    std::vector<std::string> ranges;
    std::string failure;   // empty: the download completes
    bool changed = false;  // with the file's new version
  };
  const std::vector<std::string> sixWhole(6, "");
  const std::vector<std::string> once = {""};
  const auto status = [&](int code) {
    return [&, code](ServiceControl& service) { service.FailWithStatus(kHost, path, code); };
  };
  const Case cases[] = {
      {"no such file", 0, {}, {}, once, "The server answered 404."},
      {"403", 10, status(403), {}, once, "The server answered 403."},
      {"410", 10, status(410), {}, once, "The server answered 410."},
      {"400", 10, status(400), {}, once, "The server answered 400."},
      {"500 every time", 10, status(500), {}, sixWhole, "The server answered 500."},
      {"408 every time", 10, status(408), {}, sixWhole, "The server answered 408."},
      {"429 every time", 10, status(429), {}, sixWhole, "The server answered 429."},
      {"503 twice, then the file",
       300'000,
       [&](ServiceControl& service) { service.FailWithStatusFor(kHost, path, 503, 2); },
       {},
       {"", "", ""},
       ""},
      {"dropped at 5 MB, then at 12 MB",
       20 * kMb,
       [&](ServiceControl& service) { service.DropAfter(kHost, path, 5 * kMb, 1); },
       [&](ServiceControl& service) { service.DropAfter(kHost, path, 7 * kMb, 1); },
       {"", "bytes=5000000-", "bytes=12000000-"},
       ""},
      {"dropped at 150k every time",
       400'000,
       [&](ServiceControl& service) { service.DropAfter(kHost, path, 150'000, 0); },
       {},
       {"", "bytes=150000-", "bytes=300000-"},
       ""},
      {"stalled at 5 MB once",
       20 * kMb,
       [&](ServiceControl& service) { service.StallAfter(kHost, path, 5 * kMb, 1); },
       {},
       {"", "bytes=5000000-"},
       ""},
      {"changed after the first attempt",
       20 * kMb,
       [&](ServiceControl& service) {
         service.DropAfter(kHost, path, 5 * kMb, 1);
         service.ChangeAfter(kHost, path, 1);
       },
       {},
       {"", "bytes=5000000-"},
       "",
       true},
      {"dropped before any byte every time",
       400'000,
       [&](ServiceControl& service) { service.DropAfter(kHost, path, 0, 0); },
       {},
       sixWhole,
       "Cut off at 0k of 400k bytes."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service_.Reset();
    ClearFolder();
    const std::string bytes = TestFileBytes(c.size);
    if (c.size) files_.PutFile(kHost, path, bytes);
    if (c.arrange) c.arrange(service_);
    TransferTimings timings = ShortTimings();
    timings.stall = std::chrono::milliseconds(1000);
    bool waited = false;

    const Outcome outcome = Download(
        UrlOf(path),
        [&](const Report& report, CancelEvent&) {
          if (report.message != WM_DOWNLOAD_RETRYING || waited) return;
          waited = true;
          if (c.duringFirstWait) c.duringFirstWait(service_);
        },
        timings);

    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
    std::vector<std::string> retryTexts;
    for (const Report& report : outcome.reports)
      if (report.message == WM_DOWNLOAD_RETRYING) retryTexts.push_back(report.text);
    EXPECT_EQ(retryTexts.size(), c.ranges.size() - 1);
    ASSERT_FALSE(outcome.reports.empty());
    const std::vector<driver::LogEntry> requests = FileRequests();
    ASSERT_EQ(requests.size(), c.ranges.size());
    for (std::size_t i = 0; i < requests.size(); ++i) {
      const std::string& range = requests[i].range;
      EXPECT_EQ(range, c.ranges[i]);
      if (!range.empty()) {
        EXPECT_EQ(requests[i].ifRange.front(), '"') << "not the ETag";
      }
    }
    if (c.failure.empty()) {
      EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_DONE) << outcome.reports.back().text;
      const std::map<std::string, std::string> expected = {
          {"x.mp3", c.changed ? Inverted(bytes) : bytes}};
      EXPECT_TRUE(FolderContents() == expected) << testing::PrintToString(Names(FolderContents()));
    } else {
      EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_FAILED);
      EXPECT_EQ(outcome.reports.back().text, c.failure);
      EXPECT_TRUE(FolderContents().empty()) << Names(FolderContents()).front();
    }
  }
}

TEST_F(DownloadWorkerTest, RetryWaitsAreAnnouncedWithTheirReasonAndCount) {
  files_.PutFile(kHost, "/busy.mp3", "x");
  service_.FailWithStatus(kHost, "/busy.mp3", 500);
  files_.PutFile(kHost, "/cut.mp3", TestFileBytes(400'000));
  service_.DropAfter(kHost, "/cut.mp3", 0, 0);
  const struct {
    const char* path;
    const char* first;
    const char* last;
  } cases[] = {
      {"/busy.mp3", "The server answered 500; retrying in 1 s (1 of 5)...",
       "The server answered 500; retrying in 1 s (5 of 5)..."},
      {"/cut.mp3", "Connection lost; retrying in 1 s (1 of 5)...",
       "Connection lost; retrying in 1 s (5 of 5)..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::vector<std::string> texts;
    for (const Report& report : Download(UrlOf(c.path)).reports)
      if (report.message == WM_DOWNLOAD_RETRYING) texts.push_back(report.text);
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts.front(), c.first);
    EXPECT_EQ(texts.back(), c.last);
  }
}

TEST_F(DownloadWorkerTest, CancelDuringARetryWaitEndsItAtOnceAndLeavesNoFile) {
  files_.PutFile(kHost, "/busy.mp3", TestFileBytes(1'000));
  service_.FailWithStatus(kHost, "/busy.mp3", 503);
  TransferTimings timings = ShortTimings();
  timings.firstRetryWait = std::chrono::minutes(10);

  const auto start = std::chrono::steady_clock::now();
  const Outcome outcome = Download(
      UrlOf("/busy.mp3"),
      [](const Report& report, CancelEvent& cancel) {
        if (report.message == WM_DOWNLOAD_RETRYING) cancel.Set();
      },
      timings);

  // Ten minutes were ahead; the test's own limit is two.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_RETRYING);
  EXPECT_EQ(outcome.reports.back().text, "The server answered 503; retrying in 600 s (1 of 5)...");
  EXPECT_EQ(FileRequests().size(), 1u);
  EXPECT_TRUE(FolderContents().empty()) << Names(FolderContents()).front();
}

// The server stops sending and keeps the connection open; the user cancels
// while the worker waits for the next byte. The worker ends at once, not
// when the stall is up, and leaves nothing behind.
TEST_F(DownloadWorkerTest, CancelDuringAStallEndsAtOnceAndLeavesNoFile) {
  constexpr std::size_t kSent = 300'000;
  files_.PutFile(kHost, "/stuck.mp3", TestFileBytes(1'000'000));
  service_.StallAfter(kHost, "/stuck.mp3", kSent, 0);
  TransferTimings timings = ShortTimings();
  // Far beyond the test's limit, so that only the cancel can end the wait.
  timings.stall = std::chrono::seconds(20);

  std::thread canceller;
  std::chrono::steady_clock::time_point cancelledAt;
  const Outcome outcome = Download(
      UrlOf("/stuck.mp3"),
      [&](const Report& report, CancelEvent& cancel) {
        // The window hears of every byte that came while the link is quiet;
        // the cancel comes a little later, from the user's thread.
        if (report.message != WM_DOWNLOAD_PROGRESS || report.bytes != kSent || canceller.joinable())
          return;
        canceller = std::thread([&cancel, &cancelledAt] {
          std::this_thread::sleep_for(std::chrono::milliseconds(300));
          cancelledAt = std::chrono::steady_clock::now();
          cancel.Set();
        });
      },
      timings);
  const auto ended = std::chrono::steady_clock::now();
  ASSERT_TRUE(canceller.joinable()) << "the bytes before the stall were never all shown";
  canceller.join();

  EXPECT_LT(ended - cancelledAt, std::chrono::seconds(1));
  EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_FALSE(IsFinal(outcome.reports.back())) << "a cancelled download reports no outcome";
  EXPECT_EQ(FileRequests().size(), 1u);
  EXPECT_TRUE(FolderContents().empty()) << Names(FolderContents()).front();
}

TEST_F(DownloadWorkerTest, StalledTransferIsTriedAgainAndFailsWhenItNeverMoves) {
  files_.PutFile(kHost, "/stalled.mp3", TestFileBytes(200'000));
  // Each request gets one step at once, then nothing for far longer than
  // the stall: the retry moves on by a step and stalls again.
  files_.Trickle(kHost, "/stalled.mp3", 50'000, 20'000);
  TransferTimings timings = ShortTimings();
  timings.stall = std::chrono::milliseconds(500);
  timings.maxRetries = 1;

  const Outcome outcome = Download(UrlOf("/stalled.mp3"), {}, timings);

  std::vector<UINT> messages;
  for (const Report& report : outcome.reports)
    if (report.message != WM_DOWNLOAD_PROGRESS) messages.push_back(report.message);
  EXPECT_EQ(messages,
            (std::vector<UINT>{WM_DOWNLOAD_SOURCE, WM_DOWNLOAD_RETRYING, WM_DOWNLOAD_FAILED}));
  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_EQ(outcome.reports.back().text, "Nothing came for 1 s.");
  EXPECT_EQ(FileRequests().size(), 2u);
  // What came is kept, under names the downloads page never lists, for a
  // later download of the same URL to continue.
  for (const auto& [name, bytes] : FolderContents())
    EXPECT_TRUE(IsPartialDownloadName(name)) << name;
}

TEST_F(DownloadWorkerTest, CancelWhileTransferringStopsAndLeavesNoFile) {
  const struct {
    const char* name;
    bool thenClosing;  // the program closes before the worker has stopped
  } cases[] = {{"cancel", false}, {"cancel, then the program's closing", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    service_.Reset();
    ClearFolder();
    files_.PutFile(kHost, "/slow.mp3", TestFileBytes(1'000'000));
    files_.Trickle(kHost, "/slow.mp3", 20'000, 150);

    std::vector<std::map<std::string, std::string>> duringTransfer;
    const Outcome outcome =
        Download(UrlOf("/slow.mp3"), [&](const Report& report, CancelEvent& cancel) {
          if (report.message == WM_DOWNLOAD_PROGRESS && report.bytes > 0) {
            duringTransfer.push_back(FolderContents());
            cancel.Set();
            if (c.thenClosing) cancel.SetKeepingFile();
          }
        });

    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
    ASSERT_FALSE(outcome.reports.empty());
    EXPECT_FALSE(IsFinal(outcome.reports.back())) << "a cancelled download reports no outcome";
    EXPECT_LT(outcome.reports.back().bytes, 1'000'000u);
    // The bytes were on disk under names the downloads page does not list...
    ASSERT_EQ(duringTransfer.size(), 1u);
    ASSERT_FALSE(duringTransfer[0].empty());
    for (const auto& [name, bytes] : duringTransfer[0])
      EXPECT_TRUE(IsPartialDownloadName(name)) << name;
    // ...and are gone with the transfer.
    EXPECT_TRUE(FolderContents().empty()) << Names(FolderContents()).front();
  }
}

TEST_F(DownloadWorkerTest, ExistingFilesAreKeptAndNewOnesNumbered) {
  WriteFolderFile("song.mp3", "an earlier download");
  files_.PutFile(kHost, "/song.mp3", "first new");
  ExpectCompleteReports(Download(UrlOf("/song.mp3")).reports, "song.mp3 from " + kHost, 9, 9);
  files_.PutFile(kHost, "/song.mp3", "second new");
  ExpectCompleteReports(Download(UrlOf("/song.mp3")).reports, "song.mp3 from " + kHost, 10, 10);

  const std::map<std::string, std::string> expected = {
      {"song.mp3", "an earlier download"},
      {"song (1).mp3", "first new"},
      {"song (2).mp3", "second new"},
  };
  EXPECT_EQ(FolderContents(), expected);
}

TEST_F(DownloadWorkerTest, TwoDownloadsOfTheSameUrlAtOnceBothComplete) {
  const std::string bytes = TestFileBytes(200'000);
  files_.PutFile(kHost, "/twice.mp3", bytes);
  // Four steps apiece keep both transfers going at the same time.
  files_.Trickle(kHost, "/twice.mp3", 50'000, 150);

  Outcome first, second;
  std::thread other([&] { second = Download(UrlOf("/twice.mp3")); });
  first = Download(UrlOf("/twice.mp3"));
  other.join();

  for (const Outcome* outcome : {&first, &second}) {
    EXPECT_TRUE(outcome->boxes.empty());
    ExpectCompleteReports(outcome->reports, "twice.mp3 from " + kHost, 200'000, 200'000);
  }
  const std::map<std::string, std::string> expected = {{"twice.mp3", bytes},
                                                       {"twice (1).mp3", bytes}};
  EXPECT_TRUE(FolderContents() == expected) << testing::PrintToString(Names(FolderContents()));
}

TEST_F(DownloadWorkerTest, RequestsThePortTheUrlNames) {
  files_.PutFile(kHost + ":8080", "/port.mp3", "from 8080");

  const Outcome outcome = Download("http://" + kHost + ":8080/port.mp3");

  ExpectCompleteReports(outcome.reports, "port.mp3 from " + kHost, 9, 9);
  const auto requests = FileRequests("http://" + kHost + ":8080/");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rawTarget, "http://" + kHost + ":8080/port.mp3");
  EXPECT_EQ(FolderContents().at("port.mp3"), "from 8080");
}

TEST_F(DownloadWorkerTest, EmptyUrlShowsTheBadlyFormedBoxAndRequestsNothing) {
  // Through the thread's entry point, as a download window starts it.
  Outcome outcome;
  for (const driver::MessageBoxInfo& box : driver::RunDismissingMessageBoxes([&] {
         ReportRecorder recorder;
         auto job = std::make_unique<DownloadJob>();
         job->dialog = recorder.Handle();
         job->cancelEvent = CancelEvent::Create();
         DownloadThreadProc(job.release());
         outcome.reports = recorder.Reports();
       })) {
    outcome.boxes.push_back(box.text);
    EXPECT_EQ(box.caption, "integration_tests");
  }

  EXPECT_EQ(outcome.boxes, std::vector<std::string>{"ERROR: Badly formed URL"});
  EXPECT_TRUE(outcome.reports.empty());
  EXPECT_TRUE(service_.Log().empty());
  EXPECT_TRUE(FolderContents().empty());
}

TEST_F(DownloadWorkerTest, UnsafeNamesAreSavedSafelyInTheFolder) {
  struct Case {
    std::string path;   // as the URL has it
    std::string wire;   // as the file host sees it
    std::string saved;  // empty: refused before any request
  };
  const Case cases[] = {
      // Wine sends this one as "/x.mp3"; the name is safe either way.
      {"/..\\..\\x.mp3", "/x.mp3", "x.mp3"},
      {"/a:b.mp3", "/a:b.mp3", "a_b.mp3"},
      {"/CON.mp3", "/CON.mp3", "_CON.mp3"},
      {"/song.mp3?x=1", "/song.mp3", "song.mp3_x=1"},
      {"/trailing.mp3.", "/trailing.mp3.", "trailing.mp3"},
      {"/two words.mp3", "/two%20words.mp3", "two words.mp3"},
      {"/01%20J%C3%B3ga.mp3", "/01%20J%C3%B3ga.mp3", "01 J\xC3\xB3ga.mp3"},
      {"/..%5C..%5Cevil.mp3", "/..%5C..%5Cevil.mp3", ".._.._evil.mp3"},
      {"/folder/", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    service_.Reset();
    ClearFolder();
    if (!c.wire.empty()) files_.PutFile(kHost, c.wire, "bytes of " + c.saved);

    const Outcome outcome = Download(UrlOf(c.path));

    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
    if (c.saved.empty()) {
      ASSERT_EQ(outcome.reports.size(), 2u);
      EXPECT_EQ(outcome.reports[1].message, WM_DOWNLOAD_FAILED);
      EXPECT_EQ(outcome.reports[1].text, "The URL names no file to save.");
      EXPECT_TRUE(FileRequests().empty());
      EXPECT_TRUE(FolderContents().empty());
    } else {
      ASSERT_FALSE(outcome.reports.empty());
      EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_DONE);
      const std::map<std::string, std::string> expected = {{c.saved, "bytes of " + c.saved}};
      EXPECT_EQ(FolderContents(), expected);
      EXPECT_EQ(GetFileAttributesA(FolderPath("..\\..\\" + c.saved).c_str()),
                INVALID_FILE_ATTRIBUTES)
          << "written outside the folder";
    }
  }
}

TEST_F(DownloadWorkerTest, FileThatCannotBeWrittenFailsWithTheSystemsText) {
  files_.PutFile(kHost, "/blocked.mp3", "bytes");
  // A file where the folder should be: nothing can be made in it.
  const std::string folder = GetDownloadFolder();
  RemoveDirectoryA(folder.c_str());
  std::ofstream(folder, std::ios::binary) << "in the way";
  struct RestoreFolder {
    std::string folder;
    ~RestoreFolder() {
      DeleteFileA(folder.c_str());
      CreateDirectoryA(folder.c_str(), nullptr);
    }
  } restore{folder};

  const Outcome outcome = Download(UrlOf("/blocked.mp3"));

  ASSERT_EQ(outcome.boxes.size(), 1u);
  EXPECT_FALSE(outcome.boxes[0].empty());
  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_FAILED);
  EXPECT_EQ(outcome.reports.back().text, "The file could not be saved.");
}

// What a transfer left that nobody came back for in a week goes at the
// program's start; everything else in the folder stays.
TEST_F(DownloadWorkerTest, StalePartialFilesAreRemovedAndNothingElse) {
  const auto aged = [](const std::string& name, int days) {
    WriteFolderFile(name, "bytes of " + name);
    HANDLE file = CreateFileA(FolderPath(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                              OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(file, INVALID_HANDLE_VALUE);
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart -= static_cast<ULONGLONG>(days) * 24 * 3600 * 10'000'000;
    const FILETIME written{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
  };
  const std::string old = PartialFileName("http://h/old.mp3", 0);
  const std::string recent = PartialFileName("http://h/recent.mp3", 0);
  aged(old, 8);
  aged(ResumeInfoFileName(old), 8);
  aged(recent, 6);
  aged(ResumeInfoFileName(recent), 6);
  aged("song.mp3", 30);
  aged("~tunevolt-notes.txt", 30);

  DownloadManager::RemoveStalePartialFiles(GetDownloadFolder());

  // In name order.
  EXPECT_EQ(Names(FolderContents()),
            (std::vector<std::string>{"song.mp3", recent, ResumeInfoFileName(recent),
                                      "~tunevolt-notes.txt"}));
}

// Against a real file server (nginx, which answers ranges and validators by
// itself), through a relay that spoils connections the way a bad network
// would. The system proxy points at the relay meanwhile.
class DownloadFromPeerTest : public testing::Test {
 protected:
  void SetUp() override { ClearFolder(); }
  void TearDown() override { ClearFolder(); }

  // The requests nginx logged for the file, in order.
  std::vector<peer::LogEntry> RequestsFor(const std::string& name) const {
    std::vector<peer::LogEntry> requests;
    for (const peer::LogEntry& entry : nginx_.Log())
      if (entry.path == "/" + name) requests.push_back(entry);
    return requests;
  }

  peer::NginxServer nginx_;
};

// A fault on the way, and the requests it must take: every range request
// starts exactly at the bytes held and names the file's validator; what
// comes is the file as the server has it at the end, byte for byte.
TEST_F(DownloadFromPeerTest, BrokenTransfersContinueFromTheBytesHeld) {
  constexpr std::size_t kMb = 1'000'000;
  struct Case {
    const char* name;
    std::map<int, peer::ConnectionFault> faults;
    bool changesAfterFirst;            // a new file from the second connection on
    std::vector<std::size_t> cutNear;  // about where each range request starts
    std::vector<int> statuses;
  };
  const Case cases[] = {
      {"dropped at 5 MB, then at 12 MB",
       {{0, {5 * kMb, false}}, {1, {7 * kMb, false}}},
       false,
       {5 * kMb, 12 * kMb},
       {200, 206, 206}},
      {"stalled at 5 MB", {{0, {5 * kMb, true}}}, false, {5 * kMb}, {200, 206}},
      {"changed between attempts", {{0, {5 * kMb, false}}}, true, {5 * kMb}, {200, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearFolder();
    const std::string name = "peer" + std::to_string(&c - cases) + ".mp3";
    const std::string first = TestFileBytes(20 * kMb);
    std::string last = first;
    if (c.changesAfterFirst) std::reverse(last.begin(), last.end());
    nginx_.PutFile(name, first);
    peer::FaultyRelay relay(nginx_.Port(), c.faults, [&](int connection) {
      if (connection == 1 && c.changesAfterFirst) nginx_.PutFile(name, last);
    });
    driver::ScopedProxyServer proxy("127.0.0.1:" + std::to_string(relay.Port()));
    TransferTimings timings = ShortTimings();
    timings.stall = std::chrono::milliseconds(1000);

    const Outcome outcome = Download("http://files.peer.example/" + name, {}, timings);

    EXPECT_TRUE(outcome.boxes.empty()) << outcome.boxes.front();
    ASSERT_FALSE(outcome.reports.empty());
    EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_DONE) << outcome.reports.back().text;
    const auto contents = FolderContents();
    EXPECT_EQ(Names(contents), std::vector<std::string>{name});
    EXPECT_TRUE(contents.count(name) && contents.at(name) == last) << "the saved bytes differ";

    const std::vector<peer::LogEntry> requests = RequestsFor(name);
    std::vector<int> statuses;
    for (const peer::LogEntry& entry : requests) statuses.push_back(entry.status);
    EXPECT_EQ(statuses, c.statuses);
    ASSERT_EQ(requests.size(), c.cutNear.size() + 1);
    EXPECT_EQ(requests[0].range, "");
    // What the window last heard before each wait is what the partial file
    // held, and where the next request starts.
    std::vector<std::uint64_t> held;
    WPARAM lastProgress = 0;
    for (const Report& report : outcome.reports) {
      if (report.message == WM_DOWNLOAD_PROGRESS) lastProgress = report.bytes;
      if (report.message == WM_DOWNLOAD_RETRYING) held.push_back(lastProgress);
    }
    ASSERT_EQ(held.size(), c.cutNear.size());
    for (std::size_t i = 0; i < c.cutNear.size(); ++i) {
      const peer::LogEntry& entry = requests[i + 1];
      EXPECT_EQ(entry.range, "bytes=" + std::to_string(held[i]) + "-");
      // The relay counts the answer's headers too: a little less came. A
      // read that a stall cut short keeps what it had taken in.
      EXPECT_GT(held[i], c.cutNear[i] - 2'000);
      EXPECT_LE(held[i], c.cutNear[i]);
      EXPECT_EQ(entry.ifRange.front(), '"') << "not the ETag: " << entry.ifRange;
    }
  }
}

TEST_F(DownloadFromPeerTest, MissingFileIsNotRetried) {
  peer::FaultyRelay relay(nginx_.Port(), {});
  driver::ScopedProxyServer proxy("127.0.0.1:" + std::to_string(relay.Port()));

  const Outcome outcome = Download("http://files.peer.example/missing.mp3");

  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_EQ(outcome.reports.back().text, "The server answered 404.");
  EXPECT_EQ(RequestsFor("missing.mp3").size(), 1u);
  EXPECT_TRUE(FolderContents().empty());
}

// The program's closing stops a transfer keeping its bytes; a later
// download of the same URL asks for the rest only.
TEST_F(DownloadFromPeerTest, StoppedByClosingContinuesInALaterDownload) {
  const std::string bytes = TestFileBytes(20'000'000);
  nginx_.PutFile("later.mp3", bytes);
  const std::string url = "http://files.peer.example/later.mp3";
  std::map<std::string, std::string> left;
  {
    // Never past 5 MB, so the stop comes before the end.
    peer::FaultyRelay relay(nginx_.Port(), {{0, {5'000'000, true}}});
    driver::ScopedProxyServer proxy("127.0.0.1:" + std::to_string(relay.Port()));
    const Outcome stopped = Download(url, [](const Report& report, CancelEvent& cancel) {
      if (report.message == WM_DOWNLOAD_PROGRESS && report.bytes >= 1'000'000)
        cancel.SetKeepingFile();
    });
    ASSERT_FALSE(stopped.reports.empty());
    EXPECT_FALSE(IsFinal(stopped.reports.back()));
    left = FolderContents();
  }
  // The bytes so far, and what they are, under names the page never lists.
  ASSERT_EQ(left.size(), 2u) << testing::PrintToString(Names(left));
  const std::string partial = left.begin()->first;
  const std::string held = left.begin()->second;
  EXPECT_EQ(std::next(left.begin())->first, partial + ".resume");
  EXPECT_GE(held.size(), 1'000'000u);
  EXPECT_TRUE(held == bytes.substr(0, held.size()));

  peer::FaultyRelay relay(nginx_.Port(), {});
  driver::ScopedProxyServer proxy("127.0.0.1:" + std::to_string(relay.Port()));
  const Outcome outcome = Download(url);

  ASSERT_FALSE(outcome.reports.empty());
  EXPECT_EQ(outcome.reports.back().message, WM_DOWNLOAD_DONE);
  const auto contents = FolderContents();
  ASSERT_EQ(Names(contents), std::vector<std::string>{"later.mp3"});
  EXPECT_TRUE(contents.at("later.mp3") == bytes);
  const auto requests = RequestsFor("later.mp3");
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].range, "bytes=" + std::to_string(held.size()) + "-");
  EXPECT_EQ(requests[1].status, 206);
}

}  // namespace
