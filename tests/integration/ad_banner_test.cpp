// The banner's browser control hosted by our own container, in-process: what
// RefreshAdBanner hands it, as the control reports it and as the stand-in
// service receives it.
#include "app/ad_banner.h"

#include "browser/web_browser.h"
#include "browser/web_browser_window.h"
#include "driver/environment.h"
#include "driver/service_control.h"
#include "driver/service_urls.h"
#include "driver/wait.h"
#include "win/ole_session.h"
#include "win/window_text.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>

namespace {

using namespace driver;

using WindowOwner = std::unique_ptr<std::remove_pointer_t<HWND>, decltype(&DestroyWindow)>;

// Handles this thread's messages, which the control's download depends on.
void PumpMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
  }
}

class FetchAdBannerTest : public testing::Test {
 protected:
  void SetUp() override {
    service_.Reset();
    ASSERT_TRUE(ole_.Initialized());
    ASSERT_TRUE(EnableControlContainer());
    window_.reset(CreateWindowExA(0, kWebBrowserWindowClass, "", WS_POPUP, 0, 0, 400, 60, nullptr,
                                  nullptr, GetModuleHandleA(nullptr), nullptr));
    ASSERT_TRUE(window_);
    banner_.Attach(window_.get());
  }

  // What the control says it shows: the hosting window's text.
  std::string Location() const { return win::GetWindowTextString(window_.get()); }

  win::OleSession ole_;
  ServiceControl service_;
  // Destroyed first: the control goes before OLE does.
  WindowOwner window_{nullptr, &DestroyWindow};
  CWebBrowser2 banner_;
};

TEST_F(FetchAdBannerTest, NavigatesToTheAdsScriptWithTheEscapedQuery) {
  const struct {
    std::string query, escaped;
  } cases[] = {
      {"two words", "two%20words"},
      {"", ""},
      {"50% off & more", "50%25%20off%20%26%20more"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const std::string expected = AdsUrl() + "?q=" + c.escaped;

    RefreshAdBanner(c.query, banner_);

    EXPECT_TRUE(WaitFor(
        [&] {
          PumpMessages();
          return Location() == expected;
        },
        "the control to report the address"))
        << "the control reports \"" << Location() << "\"";
    EXPECT_TRUE(WaitFor(
        [&] {
          PumpMessages();
          return !service_.LogFor(expected).empty();
        },
        "the page to be requested"));
  }
}

TEST_F(FetchAdBannerTest, NavigateFailsWhereThereIsNoControl) {
  CWebBrowser2 none;
  EXPECT_FALSE(none.Navigate(AdsUrl()));

  const WindowOwner plain(CreateWindowExA(0, "Static", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                          GetModuleHandleA(nullptr), nullptr),
                          &DestroyWindow);
  ASSERT_TRUE(plain);
  CWebBrowser2 notABrowser;
  notABrowser.Attach(plain.get());
  EXPECT_FALSE(notABrowser.Navigate(AdsUrl()));
}

}  // namespace
