// The advertising banner: the browser control hosted along the bottom of the
// main window, pointed at the ads script at start-up and after each search.
// Under Wine nothing is drawn there; the control still reports the address
// it was sent to, which the banner's window gives as its text.
#include "driver/app_test.h"
#include "driver/dialogs.h"

namespace {

using namespace driver;

class BannerTest : public TunevoltTest {
 protected:
  HWND Banner() const { return ChildById(main_.window, IDC_BANNER); }
  bool BannerShows(const std::string& url) const { return TextOf(Banner()) == url; }
};

TEST_F(BannerTest, StartsOnTheAdsScriptWithNoOtherWindowAround) {
  ASSERT_TRUE(WaitFor([&] { return BannerShows(AdsUrl()); }, "the banner to show the ads"))
      << "the banner shows \"" << TextOf(Banner()) << "\"";
  // The control asks for the page itself, through the system's proxy.
  EXPECT_TRUE(
      WaitFor([&] { return !service_.LogFor(AdsUrl()).empty(); }, "the ads page to be requested"));

  // Neither an install prompt for a browser engine nor an error box.
  EXPECT_EQ(VisibleTopLevelWindows(App().Id()), std::vector<HWND>{main_.window});
}

TEST_F(BannerTest, FollowsEachSearchWithItsEscapedQuery) {
  const struct {
    std::string query, escaped;
  } cases[] = {
      {"two words", "two%20words"},
      {"rock&roll=1", "rock%26roll%3D1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    Search(c.query);

    const std::string expected = AdsUrl() + "?q=" + c.escaped;
    EXPECT_TRUE(WaitFor([&] { return BannerShows(expected); }, "the banner to follow the search"))
        << "the banner shows \"" << TextOf(Banner()) << "\"";
  }
}

}  // namespace
