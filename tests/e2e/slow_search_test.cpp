// A search against a service that takes its time: the window lives on while
// the request runs, and closing the program then ends it at once.
#include "driver/app_test.h"
#include "driver/dialogs.h"

#include <chrono>
#include <string>

namespace {

using namespace driver;
using Clock = std::chrono::steady_clock;

constexpr int kDownloadsList = 1014;
constexpr Duration kAtOnce{1000};
// The service holds its answer this long, longer than any check below
// needs, so every check runs while the request is still out.
constexpr int kServiceDelayMs = 10'000;

const std::string kAnswer =
    "2\n"
    "1|http://files.tunevolt.example/slow/one.mp3|1000|2004-05-01|128|One||0|\n"
    "2|http://files.tunevolt.example/slow/two.mp3|2000|2004-05-01|128|Two||0|\n";

class SlowSearchTest : public TunevoltTest {
 protected:
  // Presses Search and returns once the request has reached the service,
  // which then holds it.
  void StartSlowSearch(const std::string& query) {
    service_.Call("POST", "/control/search-body?delay_ms=" + std::to_string(kServiceDelayMs),
                  kAnswer);
    StartSearch(query);
    ASSERT_TRUE(WaitFor([&] { return !SearchRequests().empty(); }, "the search request"));
    requestSent_ = Clock::now();
  }

  // True while the service still holds the request: what was seen since it
  // was sent was seen during the search.
  bool StillHeld() const {
    return Clock::now() - requestSent_ < std::chrono::milliseconds(kServiceDelayMs - 1000);
  }

  // Marks the window and all within it for painting; true once every part
  // of it has been painted again.
  static testing::AssertionResult Repaints(HWND window, HWND inner) {
    RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    return WaitFor(
        [&] {
          return !GetUpdateRect(window, nullptr, FALSE) && !GetUpdateRect(inner, nullptr, FALSE);
        },
        "the window to repaint", kAtOnce);
  }

  Clock::time_point requestSent_;
};

TEST_F(SlowSearchTest, TheWindowRepaintsAndChangesTabsWhileTheSearchRuns) {
  HWND button = SearchControl(IDC_SEARCH_BUTTON);
  HWND results = SearchControl(IDC_RESULTS_LIST);
  ASSERT_NO_FATAL_FAILURE(StartSlowSearch("slow"));

  // Enter in the query box while a search runs starts no second one.
  PostKey(QueryEdit(), VK_RETURN);
  WaitForPostedMessages(QueryEdit());

  EXPECT_TRUE(Repaints(main_.window, results));
  SelectTab(main_.tabs, 1);
  EXPECT_TRUE(IsVisible(ChildDialogHolding(main_.tabs, kDownloadsList)));
  EXPECT_FALSE(IsVisible(main_.searchPage));
  SelectTab(main_.tabs, 0);
  EXPECT_TRUE(IsVisible(main_.searchPage));
  EXPECT_TRUE(Repaints(main_.window, results));

  EXPECT_FALSE(IsEnabled(button)) << "the search's controls are enabled before it ended";
  EXPECT_FALSE(IsEnabled(results));
  EXPECT_EQ(SearchRequests().size(), 1u) << "a second search started";
  EXPECT_TRUE(StillHeld()) << "the checks took longer than the service held its answer";

  // A reset lets the held answer go at once.
  service_.Reset();
  ASSERT_TRUE(WaitFor([&] { return IsEnabled(button); }, "the search to end"));
  EXPECT_EQ(StatusLine(), "Search for 'slow' Yielded 2 results...");
  EXPECT_EQ(ListViewRowCount(results), 2);
  EXPECT_TRUE(IsEnabled(results));
}

TEST_F(SlowSearchTest, ClosingDuringTheSearchEndsTheProgramAtOnce) {
  ASSERT_NO_FATAL_FAILURE(StartSlowSearch("closing"));

  // Alt+F4, as the keyboard queues it for the window with the focus.
  const LPARAM keyData = 1 | static_cast<LPARAM>(MapVirtualKeyA(VK_F4, MAPVK_VK_TO_VSC) << 16) |
                         static_cast<LPARAM>(KF_ALTDOWN) << 16;
  Post(QueryEdit(), WM_SYSKEYDOWN, VK_F4, keyData);
  Post(QueryEdit(), WM_SYSKEYUP, VK_F4, keyData | static_cast<LPARAM>(0xC0000000u));
  HWND prompt = WaitForDialog(App().Id(), "Please tell your friends!");
  PostClick(ChildById(prompt, IDCANCEL));

  EXPECT_TRUE(App().WaitForExit(kAtOnce)) << "the program waited for its search";
  EXPECT_TRUE(StillHeld());
  service_.Reset();
  ASSERT_TRUE(App().WaitForExit());
  EXPECT_EQ(App().ExitCode(), 0u);
}

}  // namespace
