// Library mode of the real service binary: searched through the proxy as
// the program does it, with every result downloadable from the file host.
#include "mp3_maker.h"
#include "options.h"
#include "service_process.h"
#include "sqlite_handles.h"

#include "search/answer_parser.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Searches and the other scripts go to kSearchHost. Every result URL starts with kFilesHost, and a
// file path asked of kSearchHost gets 404.
const std::string kSearchHost = "search.tunevolt.example";
const std::string kFilesHost = "files.tunevolt.example";

// A music folder and a database beside the service's own temporary folder.
class LibraryServiceTest : public testing::Test {
 protected:
  // Two tracks share a title, so a title search gives two rows. The second file name holds a
  // blank, parentheses and '#', all of which must come back escaped in its URL.
  LibraryServiceTest() {
    WriteMp3(Music() / "Night Drive/Blue Sky.mp3",
             {"Blue Sky", "Night Drive", "The Examples", 1999});
    WriteMp3(Music() / "Live/Blue Sky (live) #2.mp3", {"Blue Sky", "Live", "The Examples", 2001});
    WriteMp3(Music() / "Other/Green.mp3", {"Green", "Colours", "Someone Else", 2002});
  }

  fs::path Music() const { return m_dir.Path() / "music"; }
  fs::path DatabasePath() const { return m_dir.Path() / "library.sqlite"; }

  std::vector<std::string> LibraryArgs() const {
    return {"--library", Music().string(), "--db", DatabasePath().string()};
  }

  static httplib::Result ProxiedGet(int port, const std::string& url) {
    // httplib sends an absolute-form request line to a proxy, as WinInet does.
    const auto pathStart = url.find('/', std::string("http://").size());
    httplib::Client client(url.substr(0, pathStart));
    client.set_proxy("127.0.0.1", port);
    return client.Get(url.substr(pathStart).c_str());
  }

  // A missing result or a non-200 status is recorded as a failure. A missing result returns an
  // empty body, so callers go on without dereferencing it.
  static std::string Search(int port, const std::string& escapedQuery) {
    const auto result =
        ProxiedGet(port, "http://" + kSearchHost + "/mp3/mp3.cgi?id=123456789&q=" + escapedQuery);
    EXPECT_TRUE(result);
    if (!result) return {};
    EXPECT_EQ(result->status, 200);
    return result->body;
  }

  TempDir m_dir;
};

// The query's case differs from the tags, so matching must ignore case. For each row, the
// download's Content-Length must equal the size in the answer, and its body must equal the file on
// disk. The escaped "Night Drive" folder in the URL tells which file the row names.
TEST_F(LibraryServiceTest, EveryResultDownloadsFromTheFileHostByteForByte) {
  ServiceProcess service(LibraryArgs());
  const auto answer = ParseSearchAnswer(Search(service.Port(), "BLUE%20sky"));
  ASSERT_EQ(answer.rows.size(), 2u);

  for (const auto& row : answer.rows) {
    SCOPED_TRACE(row.url);
    ASSERT_EQ(row.url.rfind("http://" + kFilesHost + "/", 0), 0u);
    const auto file = ProxiedGet(service.Port(), row.url);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->get_header_value("Content-Length"), row.size);
    const auto relative = row.url.find("Night%20Drive") != std::string::npos
                              ? "Night Drive/Blue Sky.mp3"
                              : "Live/Blue Sky (live) #2.mp3";
    EXPECT_EQ(file->body, FileContents(Music() / relative));
  }
}

// The same track is found by a UTF-8 query and by a single-byte code-page query. Both answers must
// be labelled UTF-8 and carry the tags byte for byte. The URL must escape every non-ASCII byte of
// the path, and the download must equal the file.
TEST_F(LibraryServiceTest, AnswersInUtf8AndServesFilesUnderTheirUtf8Names) {
  const std::string title = "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE";  // Кино
  const auto file = Music() / "\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE/J\xC3\xB3ga \xE6\x97\xA5.mp3";
  WriteMp3(file, {title, "\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C", "J\xC3\xB3ga", 1988});
  ServiceProcess service(LibraryArgs());

  // "кино", as UTF-8 and as a program that sends its code page would ("joga").
  for (const char* query : {"%D0%BA%D0%B8%D0%BD%D0%BE", "J%F3ga"}) {
    SCOPED_TRACE(query);
    const auto result = ProxiedGet(
        service.Port(), "http://" + kSearchHost + "/mp3/mp3.cgi?id=123456789&q=" + query);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->get_header_value("Content-Type"), "text/plain; charset=utf-8");
    EXPECT_NE(result->body.find("|" + title +
                                "|\xE6\x97\xA5\xE6\x9C\xAC\xE3\x81\xAE\xE6\xAD\x8C|J\xC3\xB3ga|"),
              std::string::npos)
        << result->body;
    const auto rows = ParseSearchAnswer(result->body).rows;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].url,
              "http://" + kFilesHost + "/%D0%9A%D0%B8%D0%BD%D0%BE/J%C3%B3ga%20%E6%97%A5.mp3");
    const auto download = ProxiedGet(service.Port(), rows[0].url);
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 200);
    EXPECT_TRUE(download->body == FileContents(file));
  }
}

// With --control, a body posted to /control/search-body is returned verbatim, even for a query the
// library would answer. After /control/reset the library answers again and finds its one "green"
// track.
TEST_F(LibraryServiceTest, ScriptedAnswerStillComesFirst) {
  ServiceProcess service([&] {
    auto args = LibraryArgs();
    args.push_back("--control");
    return args;
  }());
  httplib::Client control("127.0.0.1", service.Port());
  ASSERT_EQ(control.Post("/control/search-body", "1\nscripted|\n", "text/plain")->status, 200);
  EXPECT_EQ(Search(service.Port(), "green"), "1\nscripted|\n");

  ASSERT_EQ(control.Post("/control/reset")->status, 200);
  EXPECT_EQ(ParseSearchAnswer(Search(service.Port(), "green")).rows.size(), 1u);
}

// Two services start one after the other on the same database, each recording one feedback and one
// invitation. Afterwards both texts are there, decoded and in order with the escaped CR LF kept,
// and there are two invitation rows.
TEST_F(LibraryServiceTest, KeepsInvitationsAndFeedbackAcrossStarts) {
  for (const char* feedback : {"first%20start", "second%0D%0Astart"}) {
    ServiceProcess service(LibraryArgs());
    const auto base = "http://" + kSearchHost + "/mp3/email/";
    EXPECT_TRUE(ProxiedGet(service.Port(), base + "feedback.cgi?fb=" + feedback));
    EXPECT_TRUE(
        ProxiedGet(service.Port(),
                   base + "email.cgi?email1=a%40b.example&&email2=&&email3=&&email4=&&name=Al"));
  }
  Database db(DatabasePath().string());
  Statement feedback(db, "SELECT text FROM feedback ORDER BY id");
  std::vector<std::string> texts;
  while (feedback.Step()) texts.push_back(feedback.Text(0));
  EXPECT_EQ(texts, (std::vector<std::string>{"first start", "second\r\nstart"}));
  Statement invitations(db, "SELECT count(*), min(email1), min(name) FROM invitations");
  ASSERT_TRUE(invitations.Step());
  EXPECT_EQ(invitations.Integer(0), 2);
  EXPECT_EQ(invitations.Text(1), "a@b.example");
  EXPECT_EQ(invitations.Text(2), "Al");
}

// On a server the program is no proxy client: it connects to the host
// names themselves and sends origin-form requests.
TEST_F(LibraryServiceTest, AnswersRequestsSentStraightToItsHostNames) {
  ServiceProcess service(LibraryArgs());
  httplib::Client searchHost("127.0.0.1", service.Port());
  const auto answer = searchHost.Get("/mp3/mp3.cgi?id=123456789&q=green", {{"Host", kSearchHost}});
  ASSERT_TRUE(answer);
  const auto rows = ParseSearchAnswer(answer->body).rows;
  ASSERT_EQ(rows.size(), 1u) << answer->body;

  const auto path = rows[0].url.substr(("http://" + kFilesHost).size());
  const auto file = searchHost.Get(path.c_str(), {{"Host", kFilesHost}});
  ASSERT_TRUE(file);
  EXPECT_EQ(file->status, 200);
  EXPECT_EQ(file->body, FileContents(Music() / "Other/Green.mp3"));

  // The same path under the search host's name must not serve the file.
  EXPECT_EQ(searchHost.Get(path.c_str(), {{"Host", kSearchHost}})->status, 404);
}

// --library and --db are needed together. Either one alone, --follow-symlinks alone, or --files
// beside them fails with a message containing the usage text. followSymlinks defaults to false.
TEST(LibraryOptions, FolderAndDatabaseGoTogether) {
  const auto both = ParseCommandLine({"--library", "/srv/music", "--db", "/var/lib/t.sqlite"});
  ASSERT_TRUE(both.options) << both.message;
  EXPECT_EQ(both.options->libraryDir, "/srv/music");
  EXPECT_EQ(both.options->libraryDb, "/var/lib/t.sqlite");
  EXPECT_FALSE(both.options->followSymlinks);

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--library", "/srv/music"},
        {"--db", "/tmp/x.sqlite"},
        {"--follow-symlinks"},
        // Only what was indexed is served: no folder of its own.
        {"--library", "/srv/music", "--db", "/tmp/x.sqlite", "--files", "/srv/music"}}) {
    const auto parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.options) << args.front();
    EXPECT_NE(parsed.message.find("usage:"), std::string::npos);
  }
}

}  // namespace

TEST(LibraryOptions, IndexCommandServeOnlyAndFilesElsewhere) {
  const struct {
    std::vector<std::string> args;
    bool indexOnly;
    std::string libraryDir;
    std::string filesBaseUrl;
  } valid[] = {
      {{"index", "--library", "/srv/music", "--db", "postgresql://u@db.example/tv"},
       true,
       "/srv/music",
       ""},
      {{"index", "--library=/srv/music", "--db=/var/lib/t.sqlite", "--follow-symlinks"},
       true,
       "/srv/music",
       ""},
      // PostgreSQL alone: the index command keeps the index, this only serves.
      {{"--db", "postgresql://u@db.example/tv"}, false, "", ""},
      {{"--db", "postgres://db.example/tv", "--files-base-url", "http://files.example.org"},
       false,
       "",
       "http://files.example.org/"},
      {{"--library", "/srv/music", "--db", "/tmp/x.sqlite",
        "--files-base-url=http://cdn.example/m/"},
       false,
       "/srv/music",
       "http://cdn.example/m/"},
  };
  // The list is split at commas and the blank after each comma is dropped.
  EXPECT_EQ(ParseCommandLine({"--trusted-proxy", "127.0.0.1, 10.0.0.2"}).options->trustedProxies,
            (std::vector<std::string>{"127.0.0.1", "10.0.0.2"}));
  for (const auto& c : valid) {
    const auto parsed = ParseCommandLine(c.args);
    ASSERT_TRUE(parsed.options) << c.args.front() << ": " << parsed.message;
    EXPECT_EQ(parsed.options->indexOnly, c.indexOnly) << c.args.front();
    EXPECT_EQ(parsed.options->libraryDir, c.libraryDir) << c.args.front();
    EXPECT_EQ(parsed.options->filesBaseUrl, c.filesBaseUrl) << c.args.front();
  }

  const std::vector<std::string> invalid[] = {
      {"index"},
      {"index", "--db", "postgresql://db.example/tv"},
      {"index", "--library", "/srv/music"},
      {"index", "--library", "/srv/music", "--db", "/tmp/x.sqlite", "--port", "80"},
      {"index", "--library", "/srv/music", "--db", "/tmp/x.sqlite", "--control"},
      {"--db", "postgresql://db.example/tv", "--follow-symlinks"},
      {"--files-base-url", "http://files.example.org/"},
      {"--db", "postgresql://db.example/tv", "--files-base-url", "ftp://files.example.org/"},
      {"--db", "postgresql://db.example/tv", "--files-base-url", "http://"},
      {"--db", "postgresql://db.example/tv", "--files-base-url", "http://a b.example/"},
      {"--db", "postgresql://db.example/tv", "--files-base-url", "http://a.example/|x"},
  };
  for (const auto& args : invalid) {
    const auto parsed = ParseCommandLine(args);
    EXPECT_FALSE(parsed.options) << args.back();
    EXPECT_NE(parsed.message.find("usage:"), std::string::npos) << args.back();
  }
}
