// The "Download Folder" page: which files it lists and how, its layout, and
// Play, Delete and column sorting, against a download folder the test fills.
#include "app/main_dialog_layout.h"
#include "driver/dialogs.h"
#include "driver/fresh_copy_test.h"
#include "driver/handles.h"
#include "driver/list_rows.h"
#include "driver/row_actions.h"
#include "driver/shell_log.h"
#include "downloads_page/downloads_page_layout.h"
#include "search/search_page_layout.h"
#include "win/dpi_scale.h"

#include <algorithm>
#include <fstream>
#include <map>

namespace {

using namespace driver;

constexpr int kSizeColumn = 0;
constexpr int kDateColumn = 1;
constexpr int kNameColumn = 2;
// The test run's own; the high-DPI test covers the others.
constexpr int kDpi = win::kDefaultDpi;

class LibraryPageTest : public FreshCopyTest {
 protected:
  void SetUp() override {
    FreshCopyTest::SetUp();
    page_ = ChildDialogHolding(main_.tabs, IDC_DOWNLOADS_LIST);
    list_ = ChildById(page_, IDC_DOWNLOADS_LIST);
  }

  void PutFile(const std::string& name, size_t size) const {
    std::ofstream(FolderPath(name), std::ios::binary) << std::string(size, 'x');
  }

  // Both times: Wine takes a file's creation time from its last write.
  void SetFileDate(const std::string& name, const SYSTEMTIME& utc) const {
    FILETIME time{};
    SystemTimeToFileTime(&utc, &time);
    const FileHandle file(CreateFileA(FolderPath(name).c_str(), FILE_WRITE_ATTRIBUTES, 0, nullptr,
                                      OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    ASSERT_TRUE(file);
    EXPECT_TRUE(SetFileTime(file.Get(), &time, nullptr, &time));
  }

  void ShowPage() const { SelectTab(main_.tabs, 1); }

  std::vector<std::string> Column(int column) const { return ListViewColumnTexts(list_, column); }

  int RowOf(const std::string& name) const {
    const auto names = Column(kNameColumn);
    const auto found = std::find(names.begin(), names.end(), name);
    if (found == names.end()) throw DriverError(name + " is not listed");
    return static_cast<int>(found - names.begin());
  }

  bool Exists(const std::string& name) const {
    return GetFileAttributesA(FolderPath(name).c_str()) != INVALID_FILE_ATTRIBUTES;
  }

  // The main window lays itself out for its client size once a WM_SIZE has
  // come, and for its window rectangle before any (ResolveLayoutSize): its
  // tab control shows which of the two it went by.
  MainDialogLayout MainLayoutInForce() const {
    const SIZE client = ClientSize(main_.window);
    const RECT window = WindowRect(main_.window);
    const RECT tabs = RectIn(main_.tabs, main_.window);
    for (const LayoutSize size : {LayoutSize{client.cx, client.cy},
                                  ResolveLayoutSize(0, 0, window.right, window.bottom, kDpi)}) {
      const MainDialogLayout layout = ComputeMainDialogLayout(size.cx, size.cy, kDpi);
      if (tabs.left == layout.tabX && tabs.top == layout.tabY && Width(tabs) == layout.tabWidth &&
          Height(tabs) == layout.tabHeight)
        return layout;
    }
    throw DriverError("the tabs fit neither the main window's client size nor its rectangle");
  }

  HWND page_ = nullptr;
  HWND list_ = nullptr;
};

const SYSTEMTIME kJuly4th1999 = {1999, 7, 0, 4, 23, 30, 0, 0};

TEST_F(LibraryPageTest, ListsTheMp3NamesWithSizeAndDateSmallestFirst) {
  PutFile("song.mp3", 3'500'000);
  PutFile("songmp3", 999);
  PutFile("one k.mp3", 1'000);
  PutFile("b.mp3", 20'000);
  PutFile("c.mp3", 1'500'000);
  PutFile("dated.mp3", 900'000);
  SetFileDate("dated.mp3", kJuly4th1999);
  ASSERT_TRUE(CreateDirectoryA(FolderPath("folder.mp3").c_str(), nullptr));
  // Names differ in more than case: Windows takes song.MP3 for song.mp3.
  for (const char* skipped : {"other.MP3", "other.Mp3", "song.wav", "~tunevolt-12-34.part"})
    PutFile(skipped, 10);

  ShowPage();

  EXPECT_EQ(TextOf(ChildById(page_, IDC_DOWNLOADS_FOLDER)), "Using Download Folder: " + Folder());
  EXPECT_EQ(Column(kSizeColumn),
            (std::vector<std::string>{"0k", "0k", "1k", "20k", "900k", "1500k", "3500k"}));
  std::map<std::string, std::string> sizes;
  for (int row = 0; row < ListViewRowCount(list_); ++row)
    sizes[ListViewCellText(list_, row, kNameColumn)] = ListViewCellText(list_, row, kSizeColumn);
  const std::map<std::string, std::string> expected = {
      {"song.mp3", "3500k"}, {"songmp3", "0k"},     {"one k.mp3", "1k"},  {"b.mp3", "20k"},
      {"c.mp3", "1500k"},    {"dated.mp3", "900k"}, {"folder.mp3", "0k"},
  };
  EXPECT_EQ(sizes, expected);
  EXPECT_EQ(ListViewCellText(list_, RowOf("dated.mp3"), kDateColumn), "07-04-1999");
  EXPECT_EQ(ListViewColumnTitle(list_, kSizeColumn), "Size");
  EXPECT_EQ(ListViewColumnTitle(list_, kDateColumn), "Date DL'd");
  EXPECT_EQ(ListViewColumnTitle(list_, kNameColumn), "File Name");
}

TEST_F(LibraryPageTest, LaysItselfOutInTheSpaceItIsGiven) {
  // The arithmetic is the layout functions' (their unit tests pin it); this
  // checks that the page's windows end up where those functions say for the
  // space the main window gave every page, which the search page shows too.
  const MainDialogLayout mainLayout = MainLayoutInForce();
  const int w = mainLayout.pageWidth, h = mainLayout.pageHeight;
  const RECT searchPage = RectIn(main_.searchPage, main_.tabs);
  ASSERT_EQ(Width(searchPage), ComputeSearchPageLayout(w, h, kDpi).pageWidth);
  ASSERT_EQ(Height(searchPage), ComputeSearchPageLayout(w, h, kDpi).pageHeight);
  const DownloadsPageLayout layout = ComputeDownloadsPageLayout(w, h, kDpi);

  const RECT page = RectIn(page_, main_.tabs);
  EXPECT_EQ(page.left, layout.pageX);
  EXPECT_EQ(page.top, layout.pageY);
  EXPECT_EQ(Width(page), layout.pageWidth);
  EXPECT_EQ(Height(page), layout.pageHeight);

  const RECT list = WindowRect(list_);
  EXPECT_EQ(Width(list), layout.listWidth);
  EXPECT_EQ(Height(list), layout.listHeight);
  const DownloadsColumnWidths columns = ComputeDownloadsColumnWidths(Width(list), kDpi);
  EXPECT_EQ(ListViewColumnWidth(list_, kSizeColumn), columns.size);
  EXPECT_EQ(ListViewColumnWidth(list_, kDateColumn), columns.date);
  EXPECT_EQ(ListViewColumnWidth(list_, kNameColumn), columns.name);

  const RECT refresh = RectIn(ChildById(page_, IDC_DOWNLOADS_REFRESH), page_);
  EXPECT_EQ(refresh.left, layout.refreshX);
  EXPECT_EQ(refresh.top, layout.buttonsTop);
  for (const auto& [id, x] : {std::pair{IDC_DOWNLOADS_PLAY, layout.playX},
                              std::pair{IDC_DOWNLOADS_DELETE, layout.deleteX}}) {
    const RECT button = RectIn(ChildById(page_, id), page_);
    EXPECT_EQ(button.left, x) << id;
    EXPECT_EQ(button.top, layout.buttonsTop) << id;
    EXPECT_EQ(Width(button), Width(refresh)) << id;
    EXPECT_EQ(Height(button), Height(refresh)) << id;
  }
}

TEST_F(LibraryPageTest, DeleteAsksFirstAndRescansWhateverTheAnswer) {
  PutFile("victim.mp3", 5'000);
  ShowPage();
  // Not listed yet: the rescans after Delete list it.
  PutFile("late.mp3", 6'000);

  for (const int answer : {IDNO, IDYES}) {
    SCOPED_TRACE(answer == IDYES ? "Yes" : "No");
    SelectListViewRow(list_, RowOf("victim.mp3"));
    PostClick(ChildById(page_, IDC_DOWNLOADS_DELETE));
    const MessageBoxInfo box = WaitForMessageBox(App().Id());
    EXPECT_EQ(box.text, "Are you sure you want to delete the file:\n" + FolderPath("victim.mp3"));
    EXPECT_EQ(box.caption, "tunevolt");
    EXPECT_TRUE(HasIcon(box.window));
    EXPECT_TRUE(GetDlgItem(box.window, IDYES) && GetDlgItem(box.window, IDNO));
    AnswerMessageBox(box.window, answer);

    ASSERT_TRUE(WaitFor([&] { return ListViewRowCount(list_) == (answer == IDNO ? 2 : 1); },
                        "the rescan after Delete"));
    EXPECT_NO_THROW(RowOf("late.mp3"));
    EXPECT_EQ(Exists("victim.mp3"), answer == IDNO);
  }
}

TEST_F(LibraryPageTest, PlayAndDeleteDoNothingWithoutASelection) {
  PutFile("left alone.mp3", 5'000);
  ShowPage();
  ASSERT_EQ(ListViewRowCount(list_), 1);
  ClearShellLog();

  // Sent, not posted: a box would keep these from returning.
  Click(ChildById(page_, IDC_DOWNLOADS_DELETE));
  Click(ChildById(page_, IDC_DOWNLOADS_PLAY));

  EXPECT_TRUE(OpenMessageBoxes(App().Id()).empty());
  EXPECT_TRUE(Exists("left alone.mp3"));
  // A Play that did something would be logged before this one.
  SelectListViewRow(list_, 0);
  Click(ChildById(page_, IDC_DOWNLOADS_PLAY));
  EXPECT_EQ(WaitForShellLog(1), std::vector<std::string>{FolderPath("left alone.mp3")});
}

TEST_F(LibraryPageTest, ColumnClicksSortByValueAndTheStateSurvivesRescans) {
  PutFile("a.mp3", 1'500'000);
  PutFile("b.mp3", 20'000);
  PutFile("c.mp3", 900'000);
  SetFileDate("c.mp3", kJuly4th1999);
  ShowPage();
  const std::vector<std::string> bySize = {"b.mp3", "c.mp3", "a.mp3"};
  EXPECT_EQ(Column(kNameColumn), bySize);

  ClickListViewColumn(list_, kDateColumn);
  EXPECT_EQ(Column(kNameColumn)[0], "c.mp3") << "1999 comes before this year";

  ClickListViewColumn(list_, kSizeColumn);
  EXPECT_EQ(Column(kNameColumn), bySize);

  // A rescan starts from the smallest again, and the next click on the
  // column sorted last still reverses its last direction.
  Click(ChildById(page_, IDC_DOWNLOADS_REFRESH));
  EXPECT_EQ(Column(kNameColumn), bySize);
  ClickListViewColumn(list_, kSizeColumn);
  EXPECT_EQ(Column(kNameColumn), (std::vector<std::string>{"a.mp3", "c.mp3", "b.mp3"}));
}

}  // namespace
