// The file hosts of the real service binary, seen on the wire: lengths,
// chunking, pauses, cut-off bodies and redirects.
#include "raw_http.h"
#include "service_process.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <csignal>
#include <sys/wait.h>

namespace {

const std::string kFilesHost = "files.tunevolt.example";

struct Answer {
  int status = 0;
  std::map<std::string, std::string> headers;  // names lower-case
  std::string body;                            // chunked bodies decoded
  bool chunked = false;

  std::string Header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
  }
};

std::string Lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

std::string DecodeChunked(const std::string& data) {
  std::string body;
  std::size_t pos = 0;
  for (;;) {
    const auto lineEnd = data.find("\r\n", pos);
    if (lineEnd == std::string::npos)
      throw std::runtime_error("chunked body ends inside a chunk header");
    const auto size = std::stoul(data.substr(pos, lineEnd - pos), nullptr, 16);
    pos = lineEnd + 2;
    if (size == 0) return body;
    if (pos + size > data.size()) throw std::runtime_error("chunked body ends inside a chunk");
    body.append(data, pos, size);
    pos += size + 2;
  }
}

// An answer as it came: head parsed, the body as far as it came.
Answer ParseAnswer(const std::string& raw) {
  const auto headEnd = raw.find("\r\n\r\n");
  if (raw.rfind("HTTP/1.1 ", 0) != 0 || headEnd == std::string::npos)
    throw std::runtime_error("no HTTP answer: " + raw.substr(0, 80));
  Answer answer;
  answer.status = std::stoi(raw.substr(9, 3));
  for (std::size_t pos = raw.find("\r\n") + 2; pos < headEnd;) {
    const auto end = raw.find("\r\n", pos);
    const auto line = raw.substr(pos, end - pos);
    const auto colon = line.find(':');
    answer.headers[Lower(line.substr(0, colon))] =
        line.substr(line.find_first_not_of(' ', colon + 1));
    pos = end + 2;
  }
  const auto body = raw.substr(headEnd + 4);
  answer.chunked = Lower(answer.Header("transfer-encoding")) == "chunked";
  answer.body = answer.chunked ? DecodeChunked(body) : body;
  return answer;
}

std::string GetRequest(const std::string& url, const std::string& headers = {}) {
  return "GET " + url + " HTTP/1.1\r\nHost: x\r\n" + headers + "Connection: close\r\n\r\n";
}

// The whole answer to one absolute-form GET, read until the service closes;
// headers: extra lines, "Name: value\r\n" each.
Answer Get(int port, const std::string& url, const std::string& headers = {}) {
  return ParseAnswer(RawExchange(port, GetRequest(url, headers)));
}

// Bytes that text handling would mangle: NULs, line ends, high bytes.
std::string FileBytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

class FileServingTest : public testing::Test {
 protected:
  FileServingTest() : m_service({"--control"}) {}

  void Control(const std::string& target, const std::string& body = {}) {
    httplib::Client client("127.0.0.1", m_service.Port());
    const auto result = client.Post(target.c_str(), body, "application/octet-stream");
    ASSERT_TRUE(result) << target;
    ASSERT_EQ(result->status, 200) << target << ": " << result->body;
  }
  void PutFile(const std::string& host, const std::string& path, const std::string& bytes) {
    Control("/control/file?host=" + host + "&path=" + path, bytes);
  }

  ServiceProcess m_service;
};

TEST_F(FileServingTest, ScriptedFileComesWholeWithItsLengthOnItsHostAndPathOnly) {
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{3'000'000}}) {
    SCOPED_TRACE(size);
    const auto bytes = FileBytes(size);
    PutFile("Files.Example:80", "/dir%2520one/song.mp3", bytes);

    const auto answer = Get(m_service.Port(), "http://files.example:80/dir%20one/song.mp3");
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.Header("content-length"), std::to_string(size));
    EXPECT_FALSE(answer.chunked);
    EXPECT_TRUE(answer.body == bytes) << "body of " << answer.body.size() << " bytes differs";
  }
  EXPECT_EQ(RawGetStatus(m_service.Port(), "http://files.example:8080/dir%20one/song.mp3"), 404);
  EXPECT_EQ(RawGetStatus(m_service.Port(), "http://other.example/dir%20one/song.mp3"), 404);

  Control("/control/reset");
  EXPECT_EQ(RawGetStatus(m_service.Port(), "http://files.example/dir%20one/song.mp3"), 404);
}

TEST_F(FileServingTest, FileFaultsShapeTheAnswer) {
  const auto bytes = FileBytes(100'000);
  PutFile(kFilesHost, "/f.mp3", bytes);
  const std::string url = "http://" + kFilesHost + "/f.mp3";

  Control("/control/fault?host=" + kFilesHost + "&path=/f.mp3&kind=nolength");
  const auto unsized = Get(m_service.Port(), url);
  EXPECT_EQ(unsized.status, 200);
  EXPECT_TRUE(unsized.chunked);
  EXPECT_EQ(unsized.headers.count("content-length"), 0u);
  EXPECT_TRUE(unsized.body == bytes);

  Control("/control/fault?host=" + kFilesHost + "&path=/f.mp3&kind=dropafter&bytes=12345");
  const auto cut = Get(m_service.Port(), url);
  EXPECT_EQ(cut.status, 200);
  EXPECT_EQ(cut.Header("content-length"), "100000");
  EXPECT_TRUE(cut.body == bytes.substr(0, 12345)) << cut.body.size() << " bytes came";

  // Four steps of 25,000 bytes: three pauses.
  Control("/control/fault?host=" + kFilesHost + "&path=/f.mp3&kind=trickle&bytes=25000&ms=150");
  const auto start = std::chrono::steady_clock::now();
  const auto slow = Get(m_service.Port(), url);
  EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(450));
  EXPECT_EQ(slow.Header("content-length"), "100000");
  EXPECT_TRUE(slow.body == bytes);

  Control("/control/fault?host=" + kFilesHost +
          "&path=/f.mp3&kind=redirect&location=http%3A%2F%2Fother.example%2Fg.mp3%3Fx%3D1");
  const auto moved = Get(m_service.Port(), url);
  EXPECT_EQ(moved.status, 302);
  EXPECT_EQ(moved.Header("location"), "http://other.example/g.mp3?x=1");

  // A fault that needs a file finds none here.
  Control("/control/fault?host=" + kFilesHost + "&path=/missing.mp3&kind=nolength");
  EXPECT_EQ(RawGetStatus(m_service.Port(), "http://" + kFilesHost + "/missing.mp3"), 404);
}

// What a client retrying a download meets: the fault on the first attempts
// (ranged ones too, counting bytes of that answer's body), then the file.
TEST_F(FileServingTest, FaultLimitedToAttemptsHitsThoseGetsOnlyThenTheFileComesWhole) {
  const auto bytes = FileBytes(100'000);
  const std::string url = "http://" + kFilesHost + "/f.mp3";
  for (const std::string kind : {"dropafter", "stallafter"}) {
    SCOPED_TRACE(kind);
    PutFile(kFilesHost, "/f.mp3", bytes);
    Control("/control/fault?host=" + kFilesHost + "&path=/f.mp3&kind=" + kind +
            "&bytes=1000&attempts=2");
    // A HEAD is no attempt.
    EXPECT_EQ(ParseAnswer(RawExchange(m_service.Port(), "HEAD " + url +
                                                            " HTTP/1.1\r\nHost: x\r\n"
                                                            "Connection: close\r\n\r\n"))
                  .Header("content-length"),
              "100000");

    const struct {
      std::string headers;
      int status;
      std::string contentRange;
      std::size_t first;
    } attempts[] = {
        {"", 200, "", 0},
        {"Range: bytes=500-\r\n", 206, "bytes 500-99999/100000", 500},
    };
    for (const auto& attempt : attempts) {
      SCOPED_TRACE(attempt.headers);
      RawConnection connection(m_service.Port());
      connection.Send(GetRequest(url, attempt.headers));
      // A drop ends the connection; a stall keeps it open with no more bytes.
      EXPECT_EQ(connection.ClosedWithin(kind == "dropafter" ? 5000 : 500), kind == "dropafter");
      const auto answer = ParseAnswer(connection.Received());
      EXPECT_EQ(answer.status, attempt.status);
      EXPECT_EQ(answer.Header("content-length"), std::to_string(bytes.size() - attempt.first));
      EXPECT_EQ(answer.Header("content-range"), attempt.contentRange);
      EXPECT_TRUE(answer.body == bytes.substr(attempt.first, 1000))
          << answer.body.size() << " bytes came";
    }
    const auto third = Get(m_service.Port(), url);
    EXPECT_EQ(third.status, 200);
    EXPECT_TRUE(third.body == bytes) << third.body.size() << " bytes came";
  }
}

// A download resumed after the file changed on the host: the client's
// If-Range no longer matches, so the new version comes whole.
TEST_F(FileServingTest, ChangedFileIsANewVersionAfterItsAttempts) {
  const auto bytes = FileBytes(5000);
  const std::string url = "http://" + kFilesHost + "/c.mp3";
  PutFile(kFilesHost, "/c.mp3", bytes);
  Control("/control/fault?host=" + kFilesHost +
          "&path=/c.mp3&kind=dropafter&bytes=1000&attempts=1");
  Control("/control/change?host=" + kFilesHost + "&path=/c.mp3&attempts=1");

  const auto cut = Get(m_service.Port(), url);
  EXPECT_TRUE(cut.body == bytes.substr(0, 1000));
  const auto etag = cut.Header("etag");
  const auto modified = cut.Header("last-modified");
  std::string changed = bytes;
  for (char& c : changed) c = static_cast<char>(~static_cast<unsigned char>(c));

  for (const auto& validator : {etag, modified}) {
    SCOPED_TRACE(validator);
    const auto resumed =
        Get(m_service.Port(), url, "Range: bytes=1000-\r\nIf-Range: " + validator + "\r\n");
    EXPECT_EQ(resumed.status, 200);
    EXPECT_TRUE(resumed.body == changed);
    EXPECT_NE(resumed.Header("etag"), etag);
    EXPECT_NE(resumed.Header("last-modified"), modified);
  }
  const auto current = Get(m_service.Port(), url).Header("etag");
  const auto part =
      Get(m_service.Port(), url, "Range: bytes=1000-\r\nIf-Range: " + current + "\r\n");
  EXPECT_EQ(part.status, 206);
  EXPECT_TRUE(part.body == changed.substr(1000));

  // The log shows each request's Range and If-Range, empty when not sent.
  httplib::Client client("127.0.0.1", m_service.Port());
  const auto log = client.Get("/control/log");
  ASSERT_TRUE(log);
  EXPECT_NE(log->body.find("\thttp://" + kFilesHost + "/c.mp3\t\t\t\n"), std::string::npos);
  EXPECT_NE(log->body.find("\thttp://" + kFilesHost + "/c.mp3\t\tbytes=1000-\t" + current + "\n"),
            std::string::npos)
      << log->body;

  // A GET that fails with a status is an attempt too.
  Control("/control/fault?host=" + kFilesHost + "&path=/c.mp3&kind=status&code=503&attempts=1");
  Control("/control/change?host=" + kFilesHost + "&path=/c.mp3&attempts=1", "third version");
  EXPECT_EQ(Get(m_service.Port(), url).status, 503);
  const auto third = Get(m_service.Port(), url);
  EXPECT_TRUE(third.body == "third version") << third.body.size() << " bytes came";

  // Given bytes, at once; and only for a file that is there.
  Control("/control/change?host=" + kFilesHost + "&path=/c.mp3&attempts=0", "other bytes");
  EXPECT_EQ(Get(m_service.Port(), url).body, "other bytes");
  for (const char* query :
       {"host=h&path=/none.mp3&attempts=0",
        "host="
        "files.tunevolt.example&path=/c.mp3",
        "host=files.tunevolt.example&path=/c.mp3&attempts=-1", "path=/c.mp3&attempts=1"}) {
    const auto result = client.Post((std::string("/control/change?") + query).c_str(), "",
                                    "application/octet-stream");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, query[5] == 'h' ? 404 : 400) << query;
  }
}

// Answers held open by a stall or a trickle are counted until the client
// hangs up; the most at once stays until a reset.
TEST_F(FileServingTest, CountsTheMostFileAnswersOpenAtOnce) {
  httplib::Client client("127.0.0.1", m_service.Port());
  const auto counts = [&client] {
    const auto result = client.Get("/control/file-connections");
    EXPECT_TRUE(result && result->status == 200);
    return result ? result->body : std::string();
  };
  const auto waitFor = [&counts](const std::string& expected) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (counts() != expected && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return counts();
  };
  EXPECT_EQ(counts(), "most 0\nnow 0\n");

  PutFile(kFilesHost, "/s.mp3", FileBytes(10'000));
  Control("/control/fault?host=" + kFilesHost + "&path=/s.mp3&kind=stallafter&bytes=10");
  std::vector<std::unique_ptr<RawConnection>> open;
  for (int i = 0; i < 5; ++i) {
    open.push_back(std::make_unique<RawConnection>(m_service.Port()));
    open.back()->Send(GetRequest("http://" + kFilesHost + "/s.mp3"));
  }
  EXPECT_EQ(waitFor("most 5\nnow 5\n"), "most 5\nnow 5\n");
  open.resize(2);
  EXPECT_EQ(waitFor("most 5\nnow 2\n"), "most 5\nnow 2\n");
  // Searches are no file answers.
  EXPECT_EQ(RawGetStatus(m_service.Port(), "http://search.tunevolt.example/mp3/mp3.cgi?q=x"), 200);
  Control("/control/reset");
  EXPECT_EQ(counts(), "most 2\nnow 2\n");
  open.clear();
  EXPECT_EQ(waitFor("most 2\nnow 0\n"), "most 2\nnow 0\n");
  Control("/control/reset");
  EXPECT_EQ(counts(), "most 0\nnow 0\n");

  // A trickled answer between its steps ends with its client too, not at
  // its next step a minute later.
  PutFile(kFilesHost, "/t.mp3", FileBytes(10'000));
  Control("/control/fault?host=" + kFilesHost + "&path=/t.mp3&kind=trickle&bytes=10&ms=60000");
  open.push_back(std::make_unique<RawConnection>(m_service.Port()));
  open.back()->Send(GetRequest("http://" + kFilesHost + "/t.mp3"));
  EXPECT_EQ(waitFor("most 1\nnow 1\n"), "most 1\nnow 1\n");
  open.clear();
  EXPECT_EQ(waitFor("most 1\nnow 0\n"), "most 1\nnow 0\n");
}

// A stalled answer holds a worker only until the client or the service
// goes: stopping does not wait for the client.
TEST_F(FileServingTest, StalledAnswerDoesNotHoldTheServiceFromStopping) {
  PutFile(kFilesHost, "/s.mp3", FileBytes(10'000));
  Control("/control/fault?host=" + kFilesHost + "&path=/s.mp3&kind=stallafter&bytes=10");
  RawConnection connection(m_service.Port());
  connection.Send(GetRequest("http://" + kFilesHost + "/s.mp3"));
  EXPECT_FALSE(connection.ClosedWithin(300));
  const auto start = std::chrono::steady_clock::now();
  const int status = m_service.Stop(SIGTERM);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  EXPECT_TRUE(connection.ClosedWithin(1000));
}

TEST_F(FileServingTest, FileRequestsNeedAHostAndAnAbsolutePath) {
  httplib::Client client("127.0.0.1", m_service.Port());
  for (const char* query : {"path=/a.mp3", "host=h", "host=h&path=a.mp3", "host=&path=/a.mp3"}) {
    const auto result = client.Post((std::string("/control/file?") + query).c_str(), "x",
                                    "application/octet-stream");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << query;
  }
}

}  // namespace
