// The main window on denser displays: started at 144 and 192 DPI (the Wine
// prefix's LogPixels, which a program reads when it starts) and told of a
// new DPI by WM_DPICHANGED, its layout is the 96 DPI one scaled.
#include "app/main_dialog_layout.h"
#include "driver/app_test.h"
#include "driver/remote_memory.h"
#include "main_window_layout.h"
#include "search/search_page_layout.h"
#include "win/dpi_scale.h"

#include <optional>
#include <string>

namespace {

using namespace driver;
using win::ScaleForDpi;

#ifndef WM_DPICHANGED
constexpr UINT WM_DPICHANGED = 0x02E0;
#endif

// Sets the current user's DPI for the programs started meanwhile and puts
// back what was there, a missing value included, so the next test starts at
// 96 as ever. (These tests have a prefix of their own; see CMakeLists.txt.)
class ScopedLogPixels {
 public:
  explicit ScopedLogPixels(DWORD dpi)
      : key_(RegistryKey::Create(HKEY_CURRENT_USER, kDesktopKey)), saved_(key_.Dword(kValue)) {
    key_.SetDword(kValue, dpi);
  }
  ~ScopedLogPixels() {
    if (saved_) {
      key_.SetDword(kValue, *saved_);
    } else {
      key_.DeleteValue(kValue);
    }
  }
  ScopedLogPixels(const ScopedLogPixels&) = delete;
  ScopedLogPixels& operator=(const ScopedLogPixels&) = delete;

 private:
  static constexpr const char* kDesktopKey = "Control Panel\\Desktop";
  static constexpr const char* kValue = "LogPixels";
  RegistryKey key_;
  std::optional<DWORD> saved_;
};

struct DpiCase {
  int dpi;
  SIZE screen;  // 1024x768 at 96 DPI, scaled
};

const DpiCase kDpiCases[] = {{144, {1536, 1152}}, {192, {2048, 1536}}};

class HighDpiTest : public TunevoltTest {
 protected:
  void StartAtDpi(const DpiCase& c) {
    logPixels_.emplace(c.dpi);
    StartProgram(c.screen);
  }

  // Wine takes the sizes that another process gives SetWindowPos in 96 DPI
  // units and scales them to the window's DPI (it reads rectangles back
  // unscaled), so the client size that results is read, not assumed.
  void ResizeMainWindow(int width, int height) const {
    if (!SetWindowPos(main_.window, nullptr, 0, 0, width, height,
                      SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE))
      throw DriverError("cannot resize the main window");
  }

 private:
  // A member, so the DPI is put back only once TearDown has ended the program.
  std::optional<ScopedLogPixels> logPixels_;
};

// Each rectangle against the same one at 96 DPI, scaled. The client size is
// a whole number of pixels at either DPI, so the 96 DPI layout is taken for
// the nearest whole size: one pixel for that, one for rounding each figure.
constexpr int kTolerance = 2;

void ExpectNear(const RECT& actual, const RECT& at96, int dpi, const char* what) {
  const auto scaled = [dpi](LONG v) { return ScaleForDpi(static_cast<int>(v), dpi); };
  EXPECT_NEAR(actual.left, scaled(at96.left), kTolerance) << what << " left";
  EXPECT_NEAR(actual.top, scaled(at96.top), kTolerance) << what << " top";
  EXPECT_NEAR(actual.right, scaled(at96.right), kTolerance) << what << " right";
  EXPECT_NEAR(actual.bottom, scaled(at96.bottom), kTolerance) << what << " bottom";
}

int UnscaleForDpi(int value, int dpi) { return (value * 96 + dpi / 2) / dpi; }

TEST_F(HighDpiTest, LayoutIsTheOneAt96DpiScaled) {
  // After a resize: before any, the program lays out for its window
  // rectangle, less a frame that Wine does not scale (see ResolveLayoutSize).
  const SIZE sizes[] = {{900, 560}, {1000, 700}};
  for (const DpiCase& c : kDpiCases) {
    StartAtDpi(c);
    for (const SIZE& size : sizes) {
      ResizeMainWindow(size.cx, size.cy);
      const SIZE client = ClientSize(main_.window);
      SCOPED_TRACE(testing::Message() << c.dpi << " DPI, client " << client.cx << "x"
                                      << client.cy);

      // Exactly where the program's functions put them at this DPI...
      ExpectMainWindowLaidOut(main_, c.dpi);

      // ...which is where they would be at 96 DPI, scaled.
      const MainDialogLayout main = ComputeMainDialogLayout(
          UnscaleForDpi(client.cx, c.dpi), UnscaleForDpi(client.cy, c.dpi), 96);
      const SearchPageLayout page = ComputeSearchPageLayout(main.pageWidth, main.pageHeight, 96);
      ExpectNear(RectIn(main_.tabs, main_.window),
                 {main.tabX, main.tabY, main.tabX + main.tabWidth, main.tabY + main.tabHeight},
                 c.dpi, "tabs");
      ExpectNear(RectIn(ChildById(main_.window, IDC_BANNER), main_.window),
                 {main.bannerX, main.bannerY, main.bannerX + main.bannerWidth,
                  main.bannerY + main.bannerHeight},
                 c.dpi, "banner");
      ExpectNear(RectIn(main_.searchPage, main_.tabs),
                 {page.pageX, page.pageY, page.pageX + page.pageWidth, page.pageY + page.pageHeight},
                 c.dpi, "search page");
      const RECT list = WindowRect(SearchControl(IDC_RESULTS_LIST));
      EXPECT_NEAR(Width(list), ScaleForDpi(page.listWidth, c.dpi), kTolerance);
      EXPECT_NEAR(Height(list), ScaleForDpi(page.listHeight, c.dpi), kTolerance);
      EXPECT_NEAR(RectIn(SearchControl(IDC_DOWNLOAD_SELECTED), main_.searchPage).top,
                  ScaleForDpi(page.downloadButtonTop, c.dpi), kTolerance);
    }
  }
}

TEST_F(HighDpiTest, MinimumSizeScales) {
  for (const DpiCase& c : kDpiCases) {
    SCOPED_TRACE(testing::Message() << c.dpi << " DPI");
    StartAtDpi(c);
    ResizeMainWindow(100, 100);

    // The screen is as wide as 1024 pixels at 96 DPI: 800 x 480, scaled.
    const RECT rect = WindowRect(main_.window);
    EXPECT_EQ(Width(rect), ScaleForDpi(800, c.dpi));
    EXPECT_EQ(Height(rect), ScaleForDpi(480, c.dpi));
  }
}

TEST_F(HighDpiTest, DpiChangeMovesToTheSuggestedRectangleAndLaysOutAnew) {
  // Wine never sends the message itself, so the test does, as Windows would
  // when the window reaches a monitor of another density. Room for the
  // window at 144 DPI on a screen of 96 DPI pixels.
  StartProgram(SIZE{1536, 1152});
  RemoteMemory suggested(main_.window, sizeof(RECT));
  const struct {
    int dpi;
    RECT rect;
  } changes[] = {
      {144, {30, 40, 30 + 1350, 40 + 840}},
      {192, {0, 0, 1500, 1100}},
      {96, {50, 60, 50 + 900, 60 + 560}},
  };
  for (const auto& change : changes) {
    SCOPED_TRACE(testing::Message() << "to " << change.dpi << " DPI");
    suggested.Put(change.rect);
    Send(main_.window, WM_DPICHANGED, MAKEWPARAM(change.dpi, change.dpi), suggested.Address());

    const RECT window = WindowRect(main_.window);
    EXPECT_EQ(window.left, change.rect.left);
    EXPECT_EQ(window.top, change.rect.top);
    EXPECT_EQ(Width(window), Width(change.rect));
    EXPECT_EQ(Height(window), Height(change.rect));
    ExpectMainWindowLaidOut(main_, change.dpi);
  }
}

}  // namespace
