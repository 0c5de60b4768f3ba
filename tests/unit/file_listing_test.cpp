#include "downloads_page/file_listing.h"

#include "downloads_page/downloads_page_layout.h"

#include <gtest/gtest.h>

namespace {

TEST(IsListedFileName, TakesNamesEndingInLowerCaseMp3) {
  for (const char* listed : {"song.mp3", "songmp3", "mp3", "folder.mp3", "a b.mp3"})
    EXPECT_TRUE(IsListedFileName(listed)) << listed;
  for (const char* skipped :
       {"song.MP3", "song.Mp3", "song.wav", "song.mp3.part", "p3", "", "song.mp4", "song.mp3 "})
    EXPECT_FALSE(IsListedFileName(skipped)) << skipped;
}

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

TEST(DownloadsPageLayout, FollowsTheSpaceItIsGiven) {
  const DownloadsPageLayout layout = ComputeDownloadsPageLayout(800, 500);
  EXPECT_EQ(layout.pageX, 5);
  EXPECT_EQ(layout.pageY, 30);
  EXPECT_EQ(layout.pageWidth, 780);
  EXPECT_EQ(layout.pageHeight, 450);
  EXPECT_EQ(layout.listWidth, 760);
  EXPECT_EQ(layout.listHeight, 380);
  EXPECT_EQ(layout.buttonsTop, 420);
  EXPECT_EQ(layout.refreshX, 40);
  EXPECT_EQ(layout.playX, 130);
  EXPECT_EQ(layout.deleteX, 220);
}

TEST(DownloadsColumnWidths, AreShareOfTheListLessSix) {
  const DownloadsColumnWidths at560 = ComputeDownloadsColumnWidths(560);
  EXPECT_EQ(at560.size, 38);
  EXPECT_EQ(at560.date, 61);
  EXPECT_EQ(at560.name, 442);
  const DownloadsColumnWidths at1000 = ComputeDownloadsColumnWidths(1000);
  EXPECT_EQ(at1000.size, 74);
  EXPECT_EQ(at1000.date, 114);
  EXPECT_EQ(at1000.name, 794);
}

}  // namespace
