// "Home Site" and "Help" hand their pages to the shell's "open", which the
// test prefix has a recorder registered for.
#include "driver/app_test.h"
#include "driver/shell_log.h"

namespace {

using namespace driver;

using WebPagesTest = TunevoltTest;

TEST_F(WebPagesTest, ButtonsOpenTheirPagesInTheBrowser) {
  const struct {
    int button;
    std::string url;
  } cases[] = {
      {IDC_HOME_SITE, "http://" + HomeHost()},
      {IDC_HELP_PAGE, "http://" + HomeHost() + "/help.html"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    ClearShellLog();

    Click(ChildById(main_.window, c.button));

    EXPECT_EQ(WaitForShellLog(1), std::vector<std::string>{c.url});
  }
  EXPECT_TRUE(IsVisible(main_.window));
}

}  // namespace
