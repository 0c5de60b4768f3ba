// The results list from a scripted answer: the rows the user sees, and how
// clicks on the column headers sort them.
#include "driver/app_test.h"
#include "driver/dialogs.h"
#include "driver/list_rows.h"
#include "driver/row_actions.h"

#include <string>
#include <vector>

namespace {

using namespace driver;

using Texts = std::vector<std::string>;

// Column indices in the order the results list shows them: title, size, date and URL.
constexpr int kTitleColumn = 0;
constexpr int kSizeColumn = 1;
constexpr int kDateColumn = 2;
constexpr int kUrlColumn = 3;

// Builds each row's address, so the URL column and the service's request log can be compared with
// the same text.
std::string FileUrl(const std::string& file) {
  return "http://files.tunevolt.example/e2e/" + file + ".mp3";
}

// Three results whose titles differ in case only where a case-sensitive
// order would differ, and whose sizes sort differently as numbers and as text.
const std::string kSortAnswer =
    "3\n"
    "1|" +
    FileUrl("b") +
    "|100|2001-01-01|128|Beta||0|\n"
    "2|" +
    FileUrl("a") +
    "|9|1999-12-31|128|alpha||0|\n"
    "3|" +
    FileUrl("c") + "|10|2000-06-15|128|gamma||0|\n";

class ResultsListTest : public TunevoltTest {
 protected:
  HWND List() const { return SearchControl(IDC_RESULTS_LIST); }
  Texts Column(int column) const { return ListViewColumnTexts(List(), column); }

  // Expects zero as the item data of each row; the tests call it after the first fill and after
  // sorts.
  void ExpectEveryRowsItemDataIsZero() const {
    const int rows = ListViewRowCount(List());
    for (int row = 0; row < rows; ++row)
      EXPECT_EQ(ListViewItemData(List(), row), 0) << "row " << row;
  }
};

TEST_F(ResultsListTest, ShowsTheAnswersRowsWithTheLastLineOnTop) {
  // Five lines end in a newline, and the last one is cut off. The line without an address and the
  // unterminated last line give no row, so three rows are listed while the status reports 4.
  service_.SetSearchBody(
      "4\n"
      "17|" +
      FileUrl("song") +
      "|4200|1999-07-04|x|Blue Sky|Live|y|\r\n"
      "18|" +
      FileUrl("plain") +
      "|abc|0000-00-00|x|||y|\n"
      "no address on this line\n"
      "19|" +
      FileUrl("album-only") +
      "|2.5 MB|0000-00-00 |x||Live|y|\n"
      "20|" +
      FileUrl("cut-off") + "|1|2004-05-01|x|Cut|Off|y|");

  Search("rows");

  EXPECT_EQ(StatusLine(), "Search for 'rows' Yielded 4 results...");
  // Rows come in the reverse of the answer's order. The title column joins the non-empty title,
  // album and file name with " / ".
  EXPECT_EQ(Column(kTitleColumn),
            (Texts{"Live / album-only.mp3", "plain.mp3", "Blue Sky / Live / song.mp3"}));
  // The size "abc" and the date "0000-00-00" show empty, while "2.5 MB" and the date with a
  // trailing space are shown as sent.
  EXPECT_EQ(Column(kSizeColumn), (Texts{"2.5 MB", "", "4200"}));
  EXPECT_EQ(Column(kDateColumn), (Texts{"0000-00-00 ", "", "1999-07-04"}));
  EXPECT_EQ(Column(kUrlColumn), (Texts{FileUrl("album-only"), FileUrl("plain"), FileUrl("song")}));
  ExpectEveryRowsItemDataIsZero();
}

TEST_F(ResultsListTest, HeaderClicksSortAscendingThenDescendingAndAnotherColumnAscending) {
  service_.SetSearchBody(kSortAnswer);
  Search("sort");
  // The answer's rows b, a, c arrive reversed: gamma, alpha, Beta.
  ASSERT_EQ(Column(kTitleColumn), (Texts{"gamma / c.mp3", "alpha / a.mp3", "Beta / b.mp3"}));

  // The first click sorts ascending, ignoring case; a case-sensitive order would put "Beta" before
  // "alpha".
  ClickListViewColumn(List(), kTitleColumn);
  EXPECT_EQ(Column(kTitleColumn), (Texts{"alpha / a.mp3", "Beta / b.mp3", "gamma / c.mp3"}));
  ExpectEveryRowsItemDataIsZero();

  // A second click on the same column reverses it.
  ClickListViewColumn(List(), kTitleColumn);
  EXPECT_EQ(Column(kTitleColumn), (Texts{"gamma / c.mp3", "Beta / b.mp3", "alpha / a.mp3"}));

  // Sizes sort by their value, not as text (which would give 10, 100, 9).
  ClickListViewColumn(List(), kSizeColumn);
  EXPECT_EQ(Column(kSizeColumn), (Texts{"9", "10", "100"}));
  // The rows move whole.
  EXPECT_EQ(Column(kUrlColumn), (Texts{FileUrl("a"), FileUrl("c"), FileUrl("b")}));
  ExpectEveryRowsItemDataIsZero();

  // A click on another column sorts that column ascending.
  ClickListViewColumn(List(), kDateColumn);
  EXPECT_EQ(Column(kDateColumn), (Texts{"1999-12-31", "2000-06-15", "2001-01-01"}));
}

TEST_F(ResultsListTest, AfterANewSearchTheColumnSortedLastReversesItsDirection) {
  service_.SetSearchBody(kSortAnswer);
  Search("before");
  ClickListViewColumn(List(), kSizeColumn);
  ASSERT_EQ(Column(kSizeColumn), (Texts{"9", "10", "100"}));

  Search("after");
  ASSERT_EQ(Column(kSizeColumn), (Texts{"10", "9", "100"})) << "the new answer's own order";
  // The new answer replaces the rows but not the remembered column and direction. This click
  // therefore reverses the earlier ascending size sort and gives 100, 10, 9.
  ClickListViewColumn(List(), kSizeColumn);

  EXPECT_EQ(Column(kSizeColumn), (Texts{"100", "10", "9"}));
  ExpectEveryRowsItemDataIsZero();
}

TEST_F(ResultsListTest, TheSelectedRowStaysSelectedWhereverASortMovesIt) {
  service_.SetSearchBody(kSortAnswer);
  Search("selection");
  ASSERT_EQ(Column(kTitleColumn), (Texts{"gamma / c.mp3", "alpha / a.mp3", "Beta / b.mp3"}));
  // Row 1 holds "alpha / a.mp3".
  SelectListViewRow(List(), 1);

  // Finds the selected row and checks that the focused row is the same one.
  const auto selectedTitle = [&] {
    const int row = static_cast<int>(Send(List(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
    const int focused = static_cast<int>(Send(List(), LVM_GETNEXTITEM, -1, LVNI_FOCUSED));
    EXPECT_EQ(focused, row) << "the focus stays with the selected row";
    return row < 0 ? std::string("(none)") : ListViewCellText(List(), row, kTitleColumn);
  };
  // Two title clicks move alpha to the top and then to the bottom; the size and URL sorts each put
  // it first again.
  for (int column : {kTitleColumn, kTitleColumn, kSizeColumn, kUrlColumn}) {
    ClickListViewColumn(List(), column);
    EXPECT_EQ(selectedTitle(), "alpha / a.mp3") << "after sorting by column " << column;
  }
}

TEST_F(ResultsListTest, TypingTheStartOfATitleSelectsItsRow) {
  service_.SetSearchBody(kSortAnswer);
  Search("typing");
  ASSERT_EQ(Column(kTitleColumn), (Texts{"gamma / c.mp3", "alpha / a.mp3", "Beta / b.mp3"}));

  // Any case: the list finds "Beta" for a lower-case b.
  Send(List(), WM_CHAR, 'b', 1);

  // Row 2 is "Beta / b.mp3" in the answer's reversed order.
  const int row = static_cast<int>(Send(List(), LVM_GETNEXTITEM, -1, LVNI_SELECTED));
  EXPECT_EQ(row, 2);
}

TEST_F(ResultsListTest, NothingIsDownloadedWithoutARowUnderTheMouseOrSelected) {
  service_.SetSearchBody("1\n1|" + FileUrl("only") + "|1000|2004-05-01|128|Only||0|\n");
  Search("one row");
  ASSERT_EQ(ListViewRowCount(List()), 1);

  const RECT row = ListViewRowRect(List(), 0);
  // The double-click must land in empty space inside the list, below its only row.
  ASSERT_LT(row.bottom + 20, ClientSize(List()).cy) << "no empty space below the row";
  DoubleClickListViewAt(List(), {(row.left + row.right) / 2, row.bottom + 20});
  // A fresh list has no row selected.
  Click(SearchControl(IDC_DOWNLOAD_SELECTED));

  // Neither a download dialog nor any request for the file's address appears.
  EXPECT_TRUE(OpenDialogs(App().Id(), "Downloading MP3").empty());
  EXPECT_TRUE(service_.LogFor(FileUrl("only")).empty());
}

}  // namespace
