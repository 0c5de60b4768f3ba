// The service as a public server: it serves only what it indexed, answers
// files as HTTP says, refuses what would make it hold more than a request,
// and fails at start with one line when it cannot run.
#include "mp3_maker.h"
#include "raw_http.h"
#include "service_process.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The host the file server answers for. Requests reach it through the service as absolute-form
// proxy targets under this prefix.
const std::string kFiles = "http://files.tunevolt.example";

// One request through the proxy, with the given method and extra header
// lines ("Name: value\r\n" each); the whole answer as it came.
std::string Exchange(int port, const std::string& method, const std::string& url,
                     const std::string& headers = {}) {
  // Connection: close makes the service end the connection after answering, and that close is how
  // RawExchange knows the answer is complete.
  return RawExchange(port, method + " " + url + " HTTP/1.1\r\nHost: x\r\n" + headers +
                               "Connection: close\r\n\r\n");
}

int StatusOf(const std::string& answer) {
  // Returns 0 when the answer does not begin with an HTTP/1.1 status line, for example an empty
  // answer. Otherwise it returns the three digits after the prefix, so "HTTP/1.1 206 Partial
  // Content" gives 206.
  return answer.rfind("HTTP/1.1 ", 0) == 0 ? std::stoi(answer.substr(9, 3)) : 0;
}

std::string HeaderOf(const std::string& answer, const std::string& name) {
  // Searches only the head, so header-like text in the body cannot match. Because the name must
  // follow a CRLF, the status line never matches either.
  const auto head = answer.substr(0, answer.find("\r\n\r\n"));
  const auto at = head.find("\r\n" + name + ": ");
  if (at == std::string::npos) return {};
  // Skips the leading CRLF and the ": " after the name: four characters plus the name's length.
  const auto start = at + name.size() + 4;
  return head.substr(start, head.find("\r\n", start) - start);
}

std::string BodyOf(const std::string& answer) {
  const auto end = answer.find("\r\n\r\n");
  // Empty when no blank line ends the head, for example when the connection closed without an
  // answer.
  return end == std::string::npos ? std::string() : answer.substr(end + 4);
}

// A library folder with the database inside it, and everything that must
// never be served beside the music.
class PublicServerTest : public testing::Test {
 protected:
  // Beside one real song, the folder holds a hidden mp3, a text file, an mp3-named file that is
  // not audio, an mp3-named directory, and two symlinks leading outside the folder. Only the real
  // song may be indexed.
  PublicServerTest() {
    WriteMp3(Music() / "Album/Song One.mp3", {"Song One", "Album", "Band", 2001});
    WriteMp3(Music() / ".hidden.mp3", {"Hidden", "", "", 0});
    WriteMp3(m_dir.Path() / "outside/secret.mp3", {"Secret", "", "", 0});
    std::ofstream(Music() / "notes.txt") << "private notes";
    std::ofstream(Music() / "fake.mp3") << "not audio at all";
    fs::create_directories(Music() / "folder.mp3");
    fs::create_symlink(m_dir.Path() / "outside", Music() / "outdir");
    fs::create_symlink(m_dir.Path() / "outside/secret.mp3", Music() / "linked.mp3");
  }

  fs::path Music() const { return m_dir.Path() / "music"; }
  std::vector<std::string> Args() const {
    // The database lives inside the library, so the tests also check that neither it nor the WAL
    // and shared-memory files beside it are ever served.
    return {"--library", Music().string(), "--db", (Music() / ".index.sqlite").string()};
  }

  TempDir m_dir;
};

TEST_F(PublicServerTest, ServesOnlyTheIndexedAudioFiles) {
  ServiceProcess service(Args());
  const auto song = Exchange(service.Port(), "GET", kFiles + "/Album/Song%20One.mp3");
  EXPECT_EQ(StatusOf(song), 200);
  // The body must match the file byte for byte.
  EXPECT_EQ(BodyOf(song), FileContents(Music() / "Album/Song One.mp3"));

  // Every one of these must answer 404: hidden or non-audio entries, directories, links out of the
  // folder, plain or percent-encoded dot segments, doubled slashes, an encoded slash, a trailing
  // NUL escape, and paths above the library. An alternate spelling of an indexed file must not
  // reach it.
  for (const char* path : {"/.index.sqlite",
                           "/.index.sqlite-wal",
                           "/.index.sqlite-shm",
                           "/.hidden.mp3",
                           "/notes.txt",
                           "/fake.mp3",
                           "/folder.mp3",
                           "/Album",
                           "/Album/",
                           "/",
                           "/outdir/secret.mp3",
                           "/linked.mp3",
                           "/../outside/secret.mp3",
                           "/Album/../Album/Song%20One.mp3",
                           "/Album/%2E%2E/Album/Song%20One.mp3",
                           "/Album//Song%20One.mp3",
                           "/./Album/Song%20One.mp3",
                           "/Album%2FSong%20One.mp3x",
                           "/Album/Song%20One.mp3%00",
                           "//etc/passwd"}) {
    EXPECT_EQ(StatusOf(Exchange(service.Port(), "GET", kFiles + path)), 404) << path;
  }
}

TEST_F(PublicServerTest, FollowsLinksOutOfTheFolderOnlyWhenTold) {
  auto args = Args();
  // With --follow-symlinks, the link to the outside file and the linked folder are both served,
  // but a non-audio file is still refused.
  args.push_back("--follow-symlinks");
  ServiceProcess service(args);
  EXPECT_EQ(StatusOf(Exchange(service.Port(), "GET", kFiles + "/linked.mp3")), 200);
  EXPECT_EQ(StatusOf(Exchange(service.Port(), "GET", kFiles + "/outdir/secret.mp3")), 200);
  EXPECT_EQ(StatusOf(Exchange(service.Port(), "GET", kFiles + "/notes.txt")), 404);
}

TEST_F(PublicServerTest, FilesAnswerRangesValidatorsAndMethodsAsHttpSays) {
  ServiceProcess service(Args());
  const auto url = kFiles + "/Album/Song%20One.mp3";
  const auto bytes = FileContents(Music() / "Album/Song One.mp3");
  const auto size = std::to_string(bytes.size());
  const auto whole = Exchange(service.Port(), "GET", url);
  // The validators from a plain GET; every case below must repeat them unchanged.
  const auto etag = HeaderOf(whole, "ETag");
  const auto modified = HeaderOf(whole, "Last-Modified");
  ASSERT_FALSE(etag.empty());
  ASSERT_FALSE(modified.empty());

  const struct {
    std::string method, headers;
    int status;
    std::string contentRange, body;
  } cases[] = {
      {"GET", "Range: bytes=0-9\r\n", 206, "bytes 0-9/" + size, bytes.substr(0, 10)},
      {"GET", "Range: bytes=-5\r\n", 206,
       "bytes " + std::to_string(bytes.size() - 5) + "-" + std::to_string(bytes.size() - 1) + "/" +
           size,
       bytes.substr(bytes.size() - 5)},
      {"GET", "Range: bytes=" + size + "-\r\n", 416, "bytes */" + size, ""},
      {"GET", "If-None-Match: " + etag + "\r\n", 304, "", ""},
      {"GET", "If-Modified-Since: " + modified + "\r\n", 304, "", ""},
      {"GET", "If-Range: " + etag + "\r\nRange: bytes=5-6\r\n", 206, "bytes 5-6/" + size,
       bytes.substr(5, 2)},
      {"GET", "If-Range: \"old\"\r\nRange: bytes=5-6\r\n", 200, "", bytes},
      {"HEAD", "", 200, "", ""},
      {"POST", "Content-Length: 0\r\n", 405, "", "method not allowed\n"},
      {"PUT", "Content-Length: 0\r\n", 405, "", "method not allowed\n"},
      {"DELETE", "", 405, "", "method not allowed\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.method + " " + c.headers);
    const auto answer = Exchange(service.Port(), c.method, url, c.headers);
    EXPECT_EQ(StatusOf(answer), c.status);
    EXPECT_EQ(HeaderOf(answer, "Content-Range"), c.contentRange);
    // ETag and Last-Modified are expected on every answer, including 304 and 405.
    EXPECT_EQ(HeaderOf(answer, "ETag"), etag);
    EXPECT_EQ(HeaderOf(answer, "Last-Modified"), modified);
    // Compared with EXPECT_TRUE so that a mismatch prints only the size, not the whole binary
    // body.
    EXPECT_TRUE(BodyOf(answer) == c.body) << BodyOf(answer).size() << " bytes";
    // A 304 may carry a length only as the whole answer would have it.
    if (c.method == "HEAD" || c.status == 304) {
      EXPECT_EQ(HeaderOf(answer, "Content-Length"), size);
    }
  }
}

// Runs the service binary to its end and returns its exit status and what
// it wrote to standard error. As root, the child runs as nobody, so a
// file's permissions mean to it what they mean to an operator.
struct Outcome {
  // Stays -1 when the child ended through a signal instead of exiting.
  int status = -1;
  std::string errors;
};

// args is taken by value because argv points into its strings, and those strings must live until
// execv.
Outcome RunToEnd(std::vector<std::string> args, const fs::path& scratch, bool asNobody = false) {
  args.insert(args.begin(), TUNEVOLT_SERVICE_EXE);
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const auto errorFile = scratch / "stderr";
  const pid_t pid = fork();
  if (pid == 0) {
    // Only standard error is redirected. It is truncated on each run, so errors holds only this
    // run's output.
    const int fd = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(fd, 2);
    // The group is set before the user because after setuid it can no longer be changed. When the
    // test is not root, no switch happens and the child runs as the current user.
    if (asNobody && getuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, FileContents(errorFile)};
}

TEST(StartUpErrors, EachIsOneLineNamingWhatAndWhyWithStatusOne) {
  TempDir dir;
  // Open to all, so a child running under another account can reach the folders inside it.
  fs::permissions(dir.Path(), fs::perms::all);
  // Port in use: a second instance on the first one's port.
  ServiceProcess first({});
  const auto port = std::to_string(first.Port());
  const auto taken = RunToEnd({"--port", port}, dir.Path());
  EXPECT_EQ(taken.status, 1);
  EXPECT_EQ(taken.errors,
            "tunevolt-service: cannot listen on 127.0.0.1:" + port + ": Address already in use\n");

  // A missing folder, and no database made for it.
  const auto db = dir.Path() / "library.sqlite";
  const auto missing =
      RunToEnd({"--library", "/nonexistent-music", "--db", db.string()}, dir.Path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.errors,
            "tunevolt-service: library folder /nonexistent-music: No such file or directory\n");
  // The start-up must fail before the database file is created.
  EXPECT_FALSE(fs::exists(db));

  // A database that cannot be written.
  const auto music = dir.Path() / "music";
  WriteMp3(music / "a.mp3", {"A", "", "", 0});
  const auto locked = dir.Path() / "locked";
  fs::create_directories(locked);
  { ServiceProcess made({"--library", music.string(), "--db", (locked / "db.sqlite").string()}); }
  // Read and search only, for the owner and others, so the child can reach the database but can
  // neither write it nor create files beside it.
  fs::permissions(locked, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(locked / "db.sqlite", fs::perms::owner_read | fs::perms::others_read);
  // The library folder stays open to all, so the child can still read the music.
  fs::permissions(music, fs::perms::all);
  const auto readOnly = RunToEnd(
      {"--library", music.string(), "--db", (locked / "db.sqlite").string()}, dir.Path(), true);
  EXPECT_EQ(readOnly.status, 1);
  // Only the start of the message is fixed; the reason after it is not compared.
  EXPECT_EQ(
      readOnly.errors.rfind(
          "tunevolt-service: cannot write database " + (locked / "db.sqlite").string() + ": ", 0),
      0u)
      << readOnly.errors;
  // Exactly one newline, so the message is a single line.
  EXPECT_EQ(std::count(readOnly.errors.begin(), readOnly.errors.end(), '\n'), 1);
  fs::permissions(locked, fs::perms::all);
}

}  // namespace
