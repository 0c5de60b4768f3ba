// Short load on the real binary: idle and slow clients must not keep a
// search waiting, and nothing a client sends may stay in memory after its
// request. The long runs are in bench/service_load.
#include "mp3_maker.h"
#include "raw_http.h"
#include "service_process.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// Starts the service once per test on a temporary library holding one tagged MP3, then drives it
// over raw loopback sockets. One test piles up idle connections and connections that trickle
// header lines, and checks a search still answers within a second. Another sends thousands of
// requests with 8 KiB headers, then a 100 MB Content-Length, and checks that resident memory grows
// by less than 4 MiB. A third checks the feedback script refuses a client after ten requests.
const std::string kSearch =
    "GET http://search.tunevolt.example/mp3/mp3.cgi?id=1&q=song HTTP/1.1\r\nHost: x\r\n"
    "Connection: close\r\n\r\n";

// A connected socket, closed when it goes.
class Client {
 public:
  // The socket is made in the initializer, so the destructor closes it even when connect fails and
  // m_connected stays false.
  explicit Client(int port) : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    m_connected = connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~Client() { close(m_fd); }
  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;
  bool Connected() const { return m_connected; }
  // MSG_NOSIGNAL makes a peer that has already closed give an error return instead of SIGPIPE
  // ending the test; a short send also counts as failure.
  bool Send(const std::string& bytes) {
    return send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL) ==
           static_cast<ssize_t>(bytes.size());
  }

 private:
  int m_fd;
  bool m_connected = false;
};

class LoadTest : public testing::Test {
 protected:
  // The MP3 is written before the service is started, so the library folder already holds it when
  // the service begins.
  LoadTest() {
    WriteMp3(m_dir.Path() / "music/Song.mp3", {"Song", "Album", "Band", 2001});
    m_service = std::make_unique<ServiceProcess>(std::vector<std::string>{
        "--library", (m_dir.Path() / "music").string(), "--db",
        (m_dir.Path() / "db.sqlite").string(), "--access-log", "/dev/null"});
  }
  int Port() const { return m_service->Port(); }

  // The time covers the whole exchange (connect, request, full answer); rfind at position 0 is a
  // starts-with check on the status line.
  std::chrono::milliseconds TimedSearch() {
    const auto start = Clock::now();
    const auto answer = RawExchange(Port(), kSearch);
    EXPECT_EQ(answer.rfind("HTTP/1.1 200", 0), 0u) << answer.substr(0, 60);
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
  }

  TempDir m_dir;
  std::unique_ptr<ServiceProcess> m_service;
};

TEST_F(LoadTest, IdleAndSlowConnectionsDoNotDelayASearch) {
  // This side holds 1,200 sockets too.
  rlimit limit{};
  // The soft limit is raised to the hard limit because 1,200 client sockets would exceed a soft
  // limit of 1024, common on Linux.
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &limit), 0);
  std::vector<std::unique_ptr<Client>> idle, slow;
  for (int i = 0; i < 1000; ++i) idle.push_back(std::make_unique<Client>(Port()));
  for (int i = 0; i < 200; ++i) {
    slow.push_back(std::make_unique<Client>(Port()));
    // Only the request line is sent, with no blank line ending the head, so the service has to
    // keep waiting for more header lines.
    slow.back()->Send("GET http://search.tunevolt.example/mp3/mp3.cgi?q=x HTTP/1.1\r\n");
  }
  for (int round = 0; round < 3; ++round) {
    // Each of the 3 rounds adds one more header line to every slow client, then times a search,
    // which must take under 1000 ms.
    for (auto& client : slow) client->Send("X-Slow: 1\r\n");
    EXPECT_LT(TimedSearch().count(), 1000);
  }
}

TEST_F(LoadTest, NothingAClientSendsStaysInMemory) {
  const std::string longHeaders = "X-Padding: " + std::string(8 * 1024, 'p') + "\r\n";
  const auto request =
      "GET http://search.tunevolt.example/mp3/mp3.cgi?id=1&q=song HTTP/1.1\r\n"
      "Host: x\r\n" +
      longHeaders + "Connection: close\r\n\r\n";
  // Warming up first puts any memory the workers allocate on first use into the baseline.
  for (int i = 0; i < 200; ++i) RawExchange(Port(), request);  // warm up the workers
  const auto before = ResidentKib(m_service->Pid());
  for (int i = 0; i < 2000; ++i) RawExchange(Port(), request);
  // 2000 requests of about 8 KiB each send about 16 MB, so keeping them would far exceed the 4 *
  // 1024 KiB margin.
  EXPECT_LT(ResidentKib(m_service->Pid()) - before, 4 * 1024);

  // A 100 MB body is refused from its length, before it is read.
  const auto answer = RawExchange(
      Port(),
      "POST http://search.tunevolt.example/mp3/email/feedback.cgi HTTP/1.1\r\nHost: x\r\n"
      "Content-Length: 104857600\r\n\r\n");
  EXPECT_EQ(answer.rfind("HTTP/1.1 413", 0), 0u) << answer.substr(0, 60);
  // Checked against the same baseline, so reading any large part of the 100 MB body would show up
  // here.
  EXPECT_LT(ResidentKib(m_service->Pid()) - before, 4 * 1024);
}

TEST_F(LoadTest, CommunityScriptsAreLimitedPerClient) {
  const auto feedback = [&] {
    return RawGetStatus(Port(), "http://search.tunevolt.example/mp3/email/feedback.cgi?fb=hi");
  };
  // All requests come from one loopback client: ten must pass, and the eleventh must get 429.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(feedback(), 200) << i;
  EXPECT_EQ(feedback(), 429);
}

}  // namespace
