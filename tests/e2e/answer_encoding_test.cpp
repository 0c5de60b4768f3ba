// Answers in either encoding a service may speak show the same titles.
#include "driver/app_test.h"

#include <string>

namespace {

using namespace driver;

class AnswerEncodingTest : public TunevoltTest {};

TEST_F(AnswerEncodingTest, Utf8AndWindows1252AnswersShowTheSameTitle) {
  const struct {
    const char* what;
    std::string title;
  } cases[] = {
      {"UTF-8", "Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D"},
      {"UTF-8 with a byte order mark",
       "\xEF\xBB\xBF"
       "Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D"},
      {"Windows-1252", "Caf\xE9 \x93Noir\x94"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A byte order mark can only lead the whole answer.
    const bool bom = c.title.rfind("\xEF\xBB\xBF", 0) == 0;
    const std::string title = bom ? c.title.substr(3) : c.title;
    service_.SetSearchBody(std::string(bom ? "\xEF\xBB\xBF" : "") +
                           "1\n1|http://files.tunevolt.example/e/cafe.mp3|1000|2004-05-01|128|" +
                           title + "|Album|0|\n");
    Search("cafe");
    // The row's text as the program holds it: in its code page, UTF-8.
    EXPECT_EQ(ListViewCellText(SearchControl(IDC_RESULTS_LIST), 0, 0),
              "Caf\xC3\xA9 \xE2\x80\x9CNoir\xE2\x80\x9D / Album / cafe.mp3");
  }
}

}  // namespace
