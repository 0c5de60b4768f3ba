// The service's file answers beside nginx's for the same file in the same
// folder: what a downloading client relies on (status, lengths, ranges,
// validators, bytes) must be the same.
#include "mp3_maker.h"
#include "nginx_process.h"
#include "raw_http.h"
#include "service_process.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>

namespace fs = std::filesystem;

namespace {

constexpr std::time_t kMay2004 = 1083412800;  // 2004-05-01 12:00 UTC
const std::string kPath = "/Album/Song%20One.mp3";

struct Answer {
  std::string statusLine;
  std::map<std::string, std::string> headers;  // names lower-case
  std::string body;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? "(none)" : found->second;
  }
};

Answer Parse(const std::string& raw) {
  Answer answer;
  const auto headEnd = raw.find("\r\n\r\n");
  if (headEnd == std::string::npos) throw std::runtime_error("no whole head: " + raw.substr(0, 80));
  const auto lineEnd = raw.find("\r\n");
  answer.statusLine = raw.substr(0, lineEnd);
  for (auto pos = lineEnd + 2; pos < headEnd;) {
    const auto end = raw.find("\r\n", pos);
    const auto line = raw.substr(pos, end - pos);
    const auto colon = line.find(':');
    auto name = line.substr(0, colon);
    std::transform(name.begin(), name.end(), name.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    answer.headers[name] = line.substr(line.find_first_not_of(' ', colon + 1));
    pos = end + 2;
  }
  answer.body = raw.substr(headEnd + 4);
  return answer;
}

Answer Ask(int port, const std::string& host, const std::string& method,
           const std::string& headers) {
  return Parse(RawExchange(port, method + " " + kPath + " HTTP/1.1\r\nHost: " + host + "\r\n" +
                                     headers + "Connection: close\r\n\r\n"));
}

class NginxComparisonTest : public testing::Test {
 protected:
  NginxComparisonTest() {
    WriteMp3(Music() / "Album/Song One.mp3", {"Song One", "Album", "Band", 2001}, 300);
    SetFileTime(Music() / "Album/Song One.mp3", kMay2004);
  }
  fs::path Music() const { return m_dir.Path() / "music"; }

  TempDir m_dir;
};

// Where the service differs from nginx on purpose, each case says what the
// service sends instead; everything else must be the same:
// - Accept-Ranges on every file answer (nginx: on 200 only), like the
//   validators, so every answer tells a client the same about the file.
// - 304 with the Content-Length the 200 would have (nginx: none): httplib
//   gives every answer a length, and its "0" would say the file is empty.
// - 416 with the reason phrase HTTP now uses (nginx keeps the older
//   "Requested Range Not Satisfiable"), an empty body instead of an HTML
//   page, and the validators, so a client resuming past the end of a file
//   that changed learns that it changed.
// - Several ranges in one request: the whole file, 200, as HTTP allows
//   (nginx: 206 multipart/byteranges); a download never asks for them.
TEST_F(NginxComparisonTest, FileAnswersMatchNginxServingTheSameFolder) {
  ServiceProcess service({"--library", Music().string(), "--db",
                          (m_dir.Path() / "db.sqlite").string(), "--access-log", "/dev/null"});
  NginxProcess nginx(Music());
  const auto serviceAnswer = [&](const std::string& method, const std::string& headers) {
    return Ask(service.Port(), "files.tunevolt.example", method, headers);
  };
  const auto whole = serviceAnswer("GET", "");
  const auto bytes = FileContents(Music() / "Album/Song One.mp3");
  const auto size = std::to_string(bytes.size());
  const auto etag = whole.Header("etag");
  const auto modified = whole.Header("last-modified");
  const std::string staleDate = "Fri, 30 Apr 2004 12:00:00 GMT";
  const std::map<std::string, std::string> ranges = {{"accept-ranges", "bytes"}};
  const std::map<std::string, std::string> notModified = {{"accept-ranges", "bytes"},
                                                          {"content-length", size}};

  const struct {
    const char* what;
    std::string method, headers;
    std::map<std::string, std::string> ownHeaders;  // what the service sends instead
    std::optional<std::string> ownStatusLine, ownBody;
  } cases[] = {
      {"plain GET", "GET", "", {}, {}, {}},
      {"HEAD", "HEAD", "", {}, {}, {}},
      {"the first 100 bytes", "GET", "Range: bytes=0-99\r\n", ranges, {}, {}},
      {"from byte 100", "GET", "Range: bytes=100-\r\n", ranges, {}, {}},
      {"the last 100 bytes", "GET", "Range: bytes=-100\r\n", ranges, {}, {}},
      {"past the end",
       "GET",
       "Range: bytes=" + size + "-\r\n",
       {{"accept-ranges", "bytes"},
        {"content-length", "0"},
        {"etag", etag},
        {"last-modified", modified}},
       "HTTP/1.1 416 Range Not Satisfiable",
       ""},
      {"current ETag", "GET", "If-None-Match: " + etag + "\r\n", notModified, {}, {}},
      {"not modified since", "GET", "If-Modified-Since: " + modified + "\r\n", notModified, {}, {}},
      {"If-Range, current ETag",
       "GET",
       "If-Range: " + etag + "\r\nRange: bytes=100-199\r\n",
       ranges,
       {},
       {}},
      {"If-Range, current date",
       "GET",
       "If-Range: " + modified + "\r\nRange: bytes=100-199\r\n",
       ranges,
       {},
       {}},
      {"If-Range, stale ETag", "GET", "If-Range: \"0-0\"\r\nRange: bytes=100-199\r\n", {}, {}, {}},
      {"If-Range, stale date",
       "GET",
       "If-Range: " + staleDate + "\r\nRange: bytes=100-199\r\n",
       {},
       {},
       {}},
      {"two ranges",
       "GET",
       "Range: bytes=0-9,20-29\r\n",
       {{"accept-ranges", "bytes"}, {"content-length", size}, {"content-range", "(none)"}},
       "HTTP/1.1 200 OK",
       bytes},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const auto ours = serviceAnswer(c.method, c.headers);
    const auto floor = Ask(nginx.Port(), "localhost", c.method, c.headers);
    EXPECT_EQ(ours.statusLine, c.ownStatusLine.value_or(floor.statusLine));
    for (const char* name :
         {"content-length", "content-range", "etag", "last-modified", "accept-ranges"}) {
      const auto own = c.ownHeaders.find(name);
      EXPECT_EQ(ours.Header(name), own != c.ownHeaders.end() ? own->second : floor.Header(name))
          << name;
    }
    EXPECT_TRUE(ours.body == c.ownBody.value_or(floor.body))
        << ours.body.size() << " bytes, nginx sent " << floor.body.size();
  }
}

}  // namespace
