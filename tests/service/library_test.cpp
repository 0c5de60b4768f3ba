// Library mode in-process: a small folder of generated MP3 files, indexed
// and searched through the Library the service uses, the same cases on
// each backend: an SQLite file, and a database of a throwaway PostgreSQL
// cluster.
#include "library.h"
#include "mp3_maker.h"
#include "percent_encoding.h"
#include "pg_cluster.h"
#include "pg_handles.h"
#include "service_process.h"
#include "sqlite_handles.h"

#include "search/answer_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

namespace fs = std::filesystem;

namespace {

const std::string kFilesUrl = "http://files.test.example/";
constexpr std::time_t kMay2004 = 1083412800;  // 2004-05-01 12:00 UTC

struct TestTrack {
  const char* path;
  Mp3Tags tags;
};

// Words chosen so that each column, and the file name alone, can be found
// on its own; two tracks share a title.
const TestTrack kTracks[] = {
    {"Night Drive/Blue Sky.mp3", {"Blue Sky", "Night Drive", "The Examples", 1999}},
    {"Live/Blue Sky (live).mp3", {"Blue Sky", "Live at Home", "The Examples", 2001}},
    {"river_song.mp3", {"Down by the River", "Songs of Water", "Ada Lovelace Band", 2003}},
    {"misc/river-sounds.mp3", {"Ambient", "Nature", "Field Recordings", 0}},
    {"Jazz/Caf\xC3\xA9 Noir.mp3", {"Caf\xC3\xA9 Noir", "Paris", "\xC3\x89tienne", 1958}},
    {"UPPERCASE.MP3", {"Loud", "Caps", "Shouty", 0}},
};

enum class Backend { Sqlite, Postgres };

std::string BackendName(const testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "SQLite" : "PostgreSQL";
}

// One cluster for all the tests a process runs; each test gets a database
// of its own.
PgCluster& SharedCluster() {
  static PgCluster cluster;
  return cluster;
}

class LibraryTest : public testing::TestWithParam<Backend> {
 protected:
  LibraryTest()
      : m_database(GetParam() == Backend::Postgres ? SharedCluster().NewDatabase()
                                                   : (m_dir.Path() / "library.sqlite").string()) {
    for (const auto& track : kTracks) {
      WriteMp3(Music() / track.path, track.tags);
      SetFileTime(Music() / track.path, kMay2004);
    }
    // Not MP3 audio at all, but named so: found by its name.
    // Not MPEG audio under an .mp3 name: another format, nothing at all,
    // and a tag cut off before the first frame.
    std::ofstream(Music() / "broken.mp3") << "not audio";
    std::ofstream(Music() / "empty.mp3");
    std::ofstream(Music() / "cut.mp3", std::ios::binary)
        << std::string("ID3\x03\0\0\0\0\0\x7F", 10);
    std::ofstream(Music() / "Night Drive" / "cover notes.txt") << "not indexed";
  }

  fs::path Music() const { return m_dir.Path() / "music"; }

  // A fresh start of the service: opens and updates the index.
  Library Open() { return Library({Music(), m_database, kFilesUrl}); }

  // The rows of a query that reads the same in both dialects, as texts.
  std::vector<std::vector<std::string>> Rows(const std::string& sql, int columns) const {
    std::vector<std::vector<std::string>> rows;
    if (GetParam() == Backend::Postgres) {
      const auto result = PgConnection(m_database).Query(sql.c_str());
      for (int row = 0; row < result.Rows(); ++row) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column)
          rows.back().push_back(result.Bytes(row, column));
      }
    } else {
      Database db(m_database);
      Statement result(db, sql);
      while (result.Step()) {
        rows.emplace_back();
        for (int column = 0; column < columns; ++column) rows.back().push_back(result.Text(column));
      }
    }
    return rows;
  }

  static std::string Search(Library& library, const std::string& escapedQuery) {
    return library.AnswerSearch("id=123456789&q=" + escapedQuery);
  }

  // The paths of the tracks an answer names, from their URLs.
  static std::set<std::string> UrlsIn(const std::string& answer) {
    std::set<std::string> urls;
    for (const auto& row : ParseSearchAnswer(answer).rows)
      urls.insert(row.url.substr(kFilesUrl.size()));
    return urls;
  }

  TempDir m_dir;
  std::string m_database;
};

TEST_P(LibraryTest, FindsWordsInEveryColumnIgnoringCaseAndAccents) {
  Library library = Open();
  EXPECT_EQ(library.LastIndexReport().added, 6);
  EXPECT_EQ(library.LastIndexReport().skippedNotMpeg, 3);

  const struct {
    const char* query;  // escaped as the program sends it
    std::set<std::string> urls;
  } cases[] = {
      {"blue%20sky", {"Night%20Drive/Blue%20Sky.mp3", "Live/Blue%20Sky%20%28live%29.mp3"}},
      {"BLUE", {"Night%20Drive/Blue%20Sky.mp3", "Live/Blue%20Sky%20%28live%29.mp3"}},
      {"night%20DRIVE", {"Night%20Drive/Blue%20Sky.mp3"}},        // album
      {"lovelace", {"river_song.mp3"}},                           // artist
      {"examples%20home", {"Live/Blue%20Sky%20%28live%29.mp3"}},  // artist and album
      {"uppercase", {"UPPERCASE.MP3"}},                           // file name only
      {"sounds", {"misc/river-sounds.mp3"}},                      // file name only
      {"broken", {}},                                             // skipped: not audio
      {"river", {"river_song.mp3", "misc/river-sounds.mp3"}},
      {"riv", {"river_song.mp3", "misc/river-sounds.mp3"}},  // last word a prefix
      {"cafe", {"Jazz/Caf%C3%A9%20Noir.mp3"}},
      {"%C9TIENNE", {"Jazz/Caf%C3%A9%20Noir.mp3"}},     // Windows-1252
      {"%C3%A9tienne", {"Jazz/Caf%C3%A9%20Noir.mp3"}},  // UTF-8
      {"blue%20river", {}},
      {"mp3", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(UrlsIn(Search(library, c.query)), c.urls) << c.query;
}

TEST_P(LibraryTest, SearchSyntaxInTheQueryIsPlainText) {
  Library library = Open();
  const struct {
    std::string query;  // unescaped
    std::size_t rows;
  } cases[] = {
      {"\"", 0},
      {"AND OR NOT *", 0},
      {"blue OR river", 0},  // "or" is a word like any other, and no title has it
      {"blue AND", 0},
      {"NOT blue", 0},
      {"title:blue", 0},  // a phrase "title blue", not a column filter
      {"blue*", 2},
      {"\"blue sky", 2},
      {"(blue) sky\"", 2},
      {"^blue -sky", 2},
      {"NEAR(blue sky)", 0},
      {"blue\"\" sky", 2},
      {std::string("blue\0sky", 8), 2},  // a NUL parts words like a blank
      {"*", 0},
      {"+", 0},
  };
  for (const auto& c : cases) {
    std::string escaped;
    for (const unsigned char byte : c.query) {
      char hex[4];
      std::snprintf(hex, sizeof hex, "%%%02X", byte);
      escaped += hex;
    }
    const auto answer = ParseSearchAnswer(Search(library, escaped));
    EXPECT_EQ(answer.rows.size(), c.rows) << c.query;
    EXPECT_EQ(answer.lineCount, static_cast<int>(c.rows) + 1) << c.query;
  }
}

TEST_P(LibraryTest, AnswerParsesIntoTheRowsTheProgramShowsBestMatchLast) {
  Library library = Open();
  const auto answer = Search(library, "river");
  const auto parsed = ParseSearchAnswer(answer);
  ASSERT_EQ(parsed.lineCount, 3) << answer;
  ASSERT_EQ(parsed.rows.size(), 2u) << answer;

  const auto sizeOf = [&](const char* path) {
    return std::to_string(fs::file_size(Music() / path));
  };
  // The program lists the last line on top: the title match goes there,
  // above the match in the file name alone.
  const ResultRow weaker{"Ambient / Nature / river-sounds.mp3", sizeOf("misc/river-sounds.mp3"),
                         "2004-05-01", kFilesUrl + "misc/river-sounds.mp3"};
  const ResultRow best{"Down by the River / Songs of Water / river_song.mp3",
                       sizeOf("river_song.mp3"), "2004-05-01", kFilesUrl + "river_song.mp3"};
  const auto same = [](const ResultRow& a, const ResultRow& b) {
    return a.name == b.name && a.size == b.size && a.date == b.date && a.url == b.url;
  };
  EXPECT_TRUE(same(parsed.rows[0], weaker)) << answer;
  EXPECT_TRUE(same(parsed.rows[1], best)) << answer;

  // The fields the program leaves alone: rank, bitrate, artist, length
  // and year; the first line counts the results.
  EXPECT_EQ(answer.substr(0, answer.find('\n')), "2");
  EXPECT_NE(answer.find("\n1|" + kFilesUrl + "river_song.mp3|"), std::string::npos);
  EXPECT_NE(answer.find("|128|Down by the River|Songs of Water|Ada Lovelace Band|2|2003|\n"),
            std::string::npos)
      << answer;
}

TEST_P(LibraryTest, TextsReachTheProgramAsUtf8) {
  Library library = Open();
  const auto rows = ParseSearchAnswer(Search(library, "noir")).rows;
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].name, "Caf\xC3\xA9 Noir / Paris / Caf%C3%A9%20Noir.mp3");
}

// Tags and file names in several scripts, written as UTF-8; the words of
// the file names are in no tag, so each is found by its name alone.
const TestTrack kScriptTracks[] = {
    {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE/"
     "\xD0\x97\xD0\xB2\xD0\xB5\xD0\xB7\xD0\xB4\xD0\xB0.mp3",  // Кино/Звезда.mp3
     {"\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE", "\xD0\x93\xD1\x80\xD1\x83\xD0\xBF\xD0\xBF\xD0\xB0",
      "\xD0\xA6\xD0\xBE\xD0\xB9", 1988}},  // Кино, Группа, Цой
    {"\xE6\x97\xA5\xE6\x9C\xAC/\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89.mp3",  // 日本/さくら.mp3
     {"\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C", "\xE5\x9B\x9B\xE5\xAD\xA3",
      "\xE6\xAD\x8C\xE6\x89\x8B", 2005}},           // 日本の歌, 四季, 歌手
    {"\xC3\x8Dsafold/J\xC3\xB3ga \xC3\xBEula.mp3",  // Ísafold/Jóga þula.mp3
     {"J\xC3\xB3ga", "Sumar", "\xC3\x8Dsafold", 1997}},
    {"misc/Notes.mp3",
     {"Notes \xF0\x9F\x8E\xB5", "\xCE\xA9\xCE\xB4\xCE\xAE", "Gr\xC3\xBC\xC3\x9F",
      2010}},  // 🎵, Ωδή, Grüß
};

TEST_P(LibraryTest, FindsAndAnswersTextInEveryScript) {
  for (const auto& track : kScriptTracks) WriteMp3(Music() / track.path, track.tags);
  Library library = Open();
  const std::string cyrillic = "%D0%9A%D0%B8%D0%BD%D0%BE/%D0%97%D0%B2%D0%B5%D0%B7%D0%B4%D0%B0.mp3";
  const std::string japanese = "%E6%97%A5%E6%9C%AC/%E3%81%95%E3%81%8F%E3%82%89.mp3";
  const std::string latin = "%C3%8Dsafold/J%C3%B3ga%20%C3%BEula.mp3";
  const std::string symbols = "misc/Notes.mp3";

  const struct {
    const char* query;  // escaped as a program sends it: UTF-8, or Windows-1252
    std::set<std::string> urls;
  } cases[] = {
      {"joga", {latin}},
      {"JOGA", {latin}},
      {"J%C3%B3ga", {latin}},                                // UTF-8
      {"J%F3GA", {latin}},                                   // Windows-1252
      {"isafold", {latin}},                                  // artist, without its accent
      {"%CDSAFOLD", {latin}},                                // Windows-1252
      {"%C3%BEULA", {latin}},                                // file name only: "ÞULA"
      {"%D0%BA%D0%B8%D0%BD%D0%BE", {cyrillic}},              // "кино"
      {"%D0%9A%D0%98%D0%9D%D0%9E", {cyrillic}},              // "КИНО"
      {"%D1%86%D0%BE%D0%B9", {cyrillic}},                    // "цой": artist
      {"%D0%B3%D1%80%D1%83%D0%BF", {cyrillic}},              // "груп": album, a prefix
      {"%D0%B7%D0%B2%D0%B5%D0%B7%D0%B4%D0%B0", {cyrillic}},  // "звезда": file name only
      {"%E6%97%A5%E6%9C%AC%E3%81%AE%E6%AD%8C", {japanese}},  // "日本の歌"
      {"%E6%97%A5%E6%9C%AC", {japanese}},                    // "日本": the start of the title
      {"%E3%81%95%E3%81%8F%E3%82%89", {japanese}},           // "さくら": file name only
      {"%CF%89%CE%B4%CE%AE", {symbols}},                     // "ωδή": album, lower case
      {"gr%C3%BC%C3%9F", {symbols}},                         // "grüß"
      // SQLite's unicode61 folds case and removes accents but keeps ß;
      // PostgreSQL's unaccent makes it "ss".
      {"gruss",
       GetParam() == Backend::Postgres ? std::set<std::string>{symbols} : std::set<std::string>{}},
      {"%D0%BA%D0%B8%D0%BD%D0%BE%20joga", {}},  // all the words must occur
  };
  for (const auto& c : cases) EXPECT_EQ(UrlsIn(Search(library, c.query)), c.urls) << c.query;

  // Every text as the tag holds it: no '?' for what Windows-1252 lacks.
  for (const auto& track : kScriptTracks) {
    SCOPED_TRACE(track.path);
    const auto answer = Search(library, EscapeUrlPath(track.tags.title));
    const auto row =
        "|" + track.tags.title + "|" + track.tags.album + "|" + track.tags.artist + "|";
    EXPECT_NE(answer.find(row), std::string::npos) << answer;
    EXPECT_EQ(answer.find('?'), std::string::npos) << answer;
  }
}

TEST_P(LibraryTest, IndexFollowsTheFolderBetweenStarts) {
  Open();
  fs::remove(Music() / "Night Drive/Blue Sky.mp3");
  WriteMp3(Music() / "new/Green Field.mp3", {"Green Field", "Fresh", "Newcomers", 2020});
  WriteMp3(Music() / "river_song.mp3", {"Up the Creek", "Songs of Water", "Ada Lovelace Band"});

  Library library = Open();
  const auto& report = library.LastIndexReport();
  EXPECT_EQ(report.added, 1);
  EXPECT_EQ(report.changed, 1);
  EXPECT_EQ(report.removed, 1);
  EXPECT_EQ(report.unchanged, 4);
  EXPECT_EQ(report.skippedNotMpeg, 3);

  EXPECT_EQ(UrlsIn(Search(library, "blue")),
            std::set<std::string>{"Live/Blue%20Sky%20%28live%29.mp3"});
  EXPECT_EQ(UrlsIn(Search(library, "green")), std::set<std::string>{"new/Green%20Field.mp3"});
  EXPECT_EQ(UrlsIn(Search(library, "creek")), std::set<std::string>{"river_song.mp3"});
  EXPECT_EQ(UrlsIn(Search(library, "down")), std::set<std::string>{});
}

// With answers kept for a while, a search after an update of this
// process's own still sees the update at once, and the same search
// answers the same in between.
TEST_P(LibraryTest, KeptAnswersFollowAnUpdateAtOnce) {
  Library library({Music(), m_database, kFilesUrl, false, 1 << 20});
  const auto before = Search(library, "green");
  EXPECT_EQ(UrlsIn(before), std::set<std::string>{});
  EXPECT_EQ(Search(library, "green"), before);

  WriteMp3(Music() / "new/Green Field.mp3", {"Green Field", "Fresh", "Newcomers", 2020});
  library.Rescan();
  EXPECT_EQ(UrlsIn(Search(library, "green")), std::set<std::string>{"new/Green%20Field.mp3"});
}

// Searches do not wait for an update, and see the index as it was until
// the update is committed.
TEST_P(LibraryTest, SearchesGoOnDuringAnUpdate) {
  Open();
  const auto index = OpenLibraryIndex(m_database);
  const auto paths = [&] {
    std::set<std::string> found;
    for (const auto& track : index->Search("river", Library::kMaxResults)) found.insert(track.path);
    return found;
  };
  const std::set<std::string> both{"river_song.mp3", "misc/river-sounds.mp3"};
  ASSERT_EQ(paths(), both);
  {
    const auto update = index->BeginUpdate();
    update->Remove("river_song.mp3");
    EXPECT_EQ(paths(), both);
    EXPECT_TRUE(index->Find("river_song.mp3"));
    update->Commit();
  }
  EXPECT_EQ(paths(), std::set<std::string>{"misc/river-sounds.mp3"});
  {
    // Dropped without a commit: nothing changes.
    const auto update = index->BeginUpdate();
    update->Remove("misc/river-sounds.mp3");
  }
  EXPECT_EQ(paths(), std::set<std::string>{"misc/river-sounds.mp3"});
}

// More matches than an answer holds: the best first, and among equal
// scores the paths in order, so the cut falls in the same place each time.
TEST_P(LibraryTest, KeepsTheBestMatchesUpToTheLimitTiesInPathOrder) {
  const auto index = OpenLibraryIndex(m_database);
  {
    const auto update = index->BeginUpdate();
    for (int i = 0; i < 250; ++i) {
      Track track;
      char path[32];
      std::snprintf(path, sizeof path, "same/%03d.mp3", 249 - i);
      track.path = path;
      track.date = "2004-05-01";
      track.name = "track";
      track.tags.title = "Same Song";
      track.tags.album = "Album";
      track.tags.artist = "Artist";
      update->Put(track);
    }
    Track better;
    better.path = "zz/better.mp3";
    better.date = "2004-05-01";
    better.name = "song";  // "song" in the file name as well
    better.tags = {"Same Song", "Album", "Artist"};
    update->Put(better);
    update->Commit();
  }
  const auto found = index->Search("same song", 200);
  ASSERT_EQ(found.size(), 200u);
  EXPECT_EQ(found[0].path, "zz/better.mp3");
  for (std::size_t i = 1; i < found.size(); ++i) {
    char path[32];
    std::snprintf(path, sizeof path, "same/%03zu.mp3", i - 1);
    EXPECT_EQ(found[i].path, path);
  }
  EXPECT_EQ(index->Search("same song", 3).back().path, "same/001.mp3");
}

TEST_P(LibraryTest, StoresInvitationsAndFeedbackDecoded) {
  {
    Library library = Open();
    library.RecordInvitation(
        "email1=&&email2=ann%40example.org&&email3=&&email4=bo%26b%40x&&name=Ren%E9e%20M");
    library.RecordFeedback("fb=Great%21%0D%0ASecond%20line%20%7C%20%22quoted%22");
    library.RecordFeedback("fb=");
  }
  const std::vector<std::vector<std::string>> invitations{
      {"Ren\xC3\xA9"
       "e M",
       "", "ann@example.org", "", "bo&b@x"}};
  EXPECT_EQ(Rows("SELECT name, email1, email2, email3, email4 FROM invitations", 5), invitations);
  const std::vector<std::vector<std::string>> feedback{{"Great!\r\nSecond line | \"quoted\""},
                                                       {""}};
  EXPECT_EQ(Rows("SELECT text FROM feedback ORDER BY id", 1), feedback);
}

INSTANTIATE_TEST_SUITE_P(Backends, LibraryTest, testing::Values(Backend::Sqlite, Backend::Postgres),
                         BackendName);

TEST(LibraryFolder, MissingFolderStopsTheStart) {
  TempDir dir;
  EXPECT_THROW(Library({dir.Path() / "nowhere", (dir.Path() / "db").string(), kFilesUrl}),
               std::runtime_error);
}

}  // namespace
