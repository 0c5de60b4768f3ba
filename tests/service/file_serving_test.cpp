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
#include <optional>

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

// The whole answer to one absolute-form GET, read until the service closes.
Answer Get(int port, const std::string& url) {
  const auto raw =
      RawExchange(port, "GET " + url + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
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
