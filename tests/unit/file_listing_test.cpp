/*
 * Checks the helpers behind the downloads page: which file names are listed, how a size and a date
 * are shown, where the page's controls go for a given space and DPI, and how wide the three list
 * columns are.
 */
#include "downloads_page/file_listing.h"

#include "downloads_page/downloads_page_layout.h"

#include "layout_fields.h"

#include <gtest/gtest.h>

namespace {

// Only the exact lowercase suffix mp3 at the very end counts, and no dot is needed before it.
TEST(IsListedFileName, TakesNamesEndingInLowerCaseMp3) {
  for (const char* listed : {"song.mp3", "songmp3", "mp3", "folder.mp3", "a b.mp3"})
    EXPECT_TRUE(IsListedFileName(listed)) << listed;
  for (const char* skipped :
       {"song.MP3", "song.Mp3", "song.wav", "song.mp3.part", "p3", "", "song.mp4", "song.mp3 "})
    EXPECT_FALSE(IsListedFileName(skipped)) << skipped;
}

// A size is divided by 1000 and truncated, so 999 bytes show as 0k and the largest 32-bit size
// shows as 4294967k.
TEST(FileSizeText, CountsWholeThousandsOfBytes) {
  const struct {
    std::uint32_t size;
    const char* text;
  } cases[] = {
      {0, "0k"}, {999, "0k"}, {1'000, "1k"}, {3'500'000, "3500k"}, {4'294'967'295u, "4294967k"},
  };
  for (const auto& c : cases) EXPECT_EQ(FileSizeText(c.size), c.text) << c.size;
}

TEST(FileDateText, IsMonthDayYearWithTwoDigitMonthAndDay) {
  EXPECT_EQ(FileDateText(7, 4, 1999), "07-04-1999");
  EXPECT_EQ(FileDateText(12, 31, 2004), "12-31-2004");
}

// At 96 DPI only fields three to seven follow the space: width less 20, height less 50, then 20
// less, 70 less and 30 less again. For example, 800 x 500 gives 780, 450, 760, 380 and 420.
TEST(DownloadsPageLayout, FollowsTheSpaceItIsGiven) {
  const LayoutCase<DownloadsPageLayout> cases[] = {
      {800, 500, {5, 30, 780, 450, 760, 380, 420, 40, 130, 220}},
      {777, 307, {5, 30, 757, 257, 737, 187, 227, 40, 130, 220}},
      {1009, 599, {5, 30, 989, 549, 969, 479, 519, 40, 130, 220}},
      {30, 100, {5, 30, 10, 50, -10, -20, 20, 40, 130, 220}},  // not clamped here
  };
  ExpectLayouts(ComputeDownloadsPageLayout, 96, cases);
}

TEST(DownloadsPageLayout, ScalesItsPixelFiguresWithTheDpi) {
  const LayoutCase<DownloadsPageLayout> at144[] = {
      {1165, 460, {8, 45, 1135, 385, 1105, 280, 340, 60, 195, 330}},
  };
  ExpectLayouts(ComputeDownloadsPageLayout, 144, at144);
  const LayoutCase<DownloadsPageLayout> at192[] = {
      {1554, 614, {10, 60, 1514, 514, 1474, 374, 454, 80, 260, 440}},
  };
  ExpectLayouts(ComputeDownloadsPageLayout, 192, at192);

  ExpectScaledLayouts(ComputeDownloadsPageLayout, {{800, 500}, {1009, 599}});
}

// The columns get 8 %, 12 % and 80 % of the list width, less six pixels scaled for the DPI,
// truncated. For example, 560 gives 44.8 - 6 = 38.8, so 38.
TEST(DownloadsColumnWidths, AreShareOfTheListLessSix) {
  const struct {
    int listWidth;
    DownloadsColumnWidths expected;
    int dpi = 96;
  } cases[] = {
      {560, {38, 61, 442}},    // 38.8, 61.2, 442
      {1000, {74, 114, 794}},  // whole numbers stay
      {737, {52, 82, 583}},    // 52.96, 82.44, 583.6
      {40, {-2, -1, 26}},      // -2.8 and -1.2 truncate toward zero, not down
      {0, {-6, -6, -6}},
      {1105, {79, 123, 875}, 144},    // 88.4, 132.6 and 884 less 9
      {1474, {105, 164, 1167}, 192},  // 117.92, 176.88 and 1179.2 less 12
      {0, {-9, -9, -9}, 144},
  };
  for (const auto& c : cases)
    EXPECT_EQ(LayoutFields(ComputeDownloadsColumnWidths(c.listWidth, c.dpi)),
              LayoutFields(c.expected))
        << c.listWidth << " at " << c.dpi << " DPI";
}

}  // namespace
