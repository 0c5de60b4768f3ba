// Load on the stand-in service beside nginx, in one run, the two taking turns:
//  1. 10,000 searches and 10,000 file requests, each with 8 KB of headers,
//     over kept-alive connections. nginx serves the same bytes as static
//     files (the search's answer saved as a file, the same MP3 files): the
//     floor. Median and 99th percentile time per request, requests a second,
//     resident memory before and after.
//  2. A normal search (a new connection, no extra headers) while 200
//     slowloris clients and 1,000 idle connections are held open, each
//     opened again as soon as the server closes it; nginx answers its
//     static copy under the same load.
// Not run by the test command:
//   build/host/bench/service_load [--quick]
#include "mp3_maker.h"
#include "nginx_process.h"
#include "raw_http.h"
#include "service_process.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTracks = 1000;
constexpr int kFilesAsked = 100;  // the first so many tracks take turns
constexpr int kClients = 2;
constexpr int kIdle = 1000;
constexpr int kSlowloris = 200;

const char* const kWords[] = {"river", "light", "blue",  "night", "morning",
                              "stone", "rain",  "field", "paper", "harbor"};

std::string TrackPath(int i) {
  char text[64];
  std::snprintf(text, sizeof text, "album-%02d/track-%04d.mp3", i / 50, i);
  return text;
}

// 8 header lines of 1,024 bytes: 8 KB, in lines short enough for nginx's
// default header buffers.
std::string Padding() {
  std::string lines;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "X-Padding-" + std::to_string(i) + ": ";
    lines += name + std::string(1024 - name.size() - 2, 'p') + "\r\n";
  }
  return lines;
}

// One kept-alive connection, opened again whenever the server closed it.
class KeepAliveClient {
 public:
  explicit KeepAliveClient(int port) : m_port(port) {}
  ~KeepAliveClient() { Close(); }
  KeepAliveClient(const KeepAliveClient&) = delete;
  KeepAliveClient& operator=(const KeepAliveClient&) = delete;

  // The answer's body length, or -1 when no whole 200 came back.
  long Exchange(const std::string& request) {
    // A connection the server closed between requests fails at once;
    // one more try on a new one.
    for (int attempt = 0; attempt < 2; ++attempt) {
      if (m_fd < 0) m_fd = ConnectLoopback(m_port);
      if (m_fd < 0) return -1;
      bool fresh = false;
      const long length = TryExchange(request, fresh);
      if (length >= 0 || !fresh) return length;
      Close();
    }
    return -1;
  }

 private:
  void Close() {
    if (m_fd >= 0) close(m_fd);
    m_fd = -1;
    m_buffer.clear();
  }

  // closedEarly: the server closed before any byte of the answer.
  long TryExchange(const std::string& request, bool& closedEarly) {
    if (send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
      closedEarly = true;
      return -1;
    }
    std::size_t headEnd;
    while ((headEnd = m_buffer.find("\r\n\r\n")) == std::string::npos) {
      if (!Receive()) {
        closedEarly = m_buffer.empty();
        return -1;
      }
    }
    std::string head = m_buffer.substr(0, headEnd + 2);
    std::transform(head.begin(), head.end(), head.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const auto lengthAt = head.find("\r\ncontent-length:");
    if (head.rfind("http/1.1 200", 0) != 0 || lengthAt == std::string::npos) {
      Close();
      return -1;
    }
    const auto length = std::stoul(head.substr(lengthAt + 17));
    while (m_buffer.size() < headEnd + 4 + length)
      if (!Receive()) {
        Close();
        return -1;
      }
    m_buffer.erase(0, headEnd + 4 + length);
    if (head.find("\r\nconnection: close") != std::string::npos) Close();
    return static_cast<long>(length);
  }

  bool Receive() {
    char chunk[65536];
    const auto n = recv(m_fd, chunk, sizeof chunk, 0);
    if (n <= 0) return false;
    m_buffer.append(chunk, static_cast<std::size_t>(n));
    return true;
  }

  int m_port;
  int m_fd = -1;
  std::string m_buffer;
};

struct Sample {
  std::vector<double> micros;  // one per request
  double seconds = 0;          // wall time of the batches
  long errors = 0;
};

double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(fraction * values.size()))];
}

// `count` requests from kClients threads, each on its own connection; each
// request is requests[i % size] and must bring `expected` bytes of body.
void RunBatch(int port, const std::vector<std::string>& requests, const std::vector<long>& expected,
              int count, Sample& sample) {
  std::vector<std::vector<double>> times(kClients);
  std::atomic<long> errors{0};
  const auto start = Clock::now();
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c) {
    clients.emplace_back([&, c] {
      KeepAliveClient client(port);
      for (int i = c; i < count; i += kClients) {
        const auto& request = requests[static_cast<std::size_t>(i) % requests.size()];
        const auto begin = Clock::now();
        const long length = client.Exchange(request);
        times[c].push_back(std::chrono::duration<double, std::micro>(Clock::now() - begin).count());
        if (length != expected[static_cast<std::size_t>(i) % expected.size()]) ++errors;
      }
    });
  }
  for (auto& client : clients) client.join();
  sample.seconds += std::chrono::duration<double>(Clock::now() - start).count();
  for (const auto& t : times) sample.micros.insert(sample.micros.end(), t.begin(), t.end());
  sample.errors += errors;
}

// Connections that hold a server's attention without finishing a request:
// idle ones that send nothing, and slowloris ones that send a request head
// a byte at a time. Whatever the server closes is opened again at once.
class SlowClients {
 public:
  SlowClients(int port, int idle, int slow) : m_port(port) {
    for (int i = 0; i < idle + slow; ++i) m_sockets.push_back({-1, i >= idle, 0});
    for (auto& socket : m_sockets) Open(socket);
    m_thread = std::thread([this] { Keep(); });
  }
  ~SlowClients() {
    m_stop = true;
    m_thread.join();
    for (auto& socket : m_sockets)
      if (socket.fd >= 0) close(socket.fd);
  }
  SlowClients(const SlowClients&) = delete;
  SlowClients& operator=(const SlowClients&) = delete;

  long Reopened() const { return m_reopened; }

 private:
  struct Socket {
    int fd;
    bool slow;
    std::size_t sent;  // bytes of the endless head
  };

  static char HeadByte(std::size_t i) {
    static const std::string start = "GET /mp3/mp3.cgi?q=x HTTP/1.1\r\nHost: x\r\n";
    return i < start.size() ? start[i] : "X-Slow: 1\r\n"[(i - start.size()) % 11];
  }

  void Open(Socket& socket) {
    socket.fd = ConnectLoopback(m_port);
    socket.sent = 0;
    if (socket.fd >= 0 && socket.slow) Trickle(socket);
  }
  void Trickle(Socket& socket) {
    const char byte = HeadByte(socket.sent);
    if (send(socket.fd, &byte, 1, MSG_NOSIGNAL | MSG_DONTWAIT) == 1) ++socket.sent;
  }

  void Keep() {
    while (!m_stop) {
      std::vector<pollfd> entries;
      for (const auto& socket : m_sockets) entries.push_back({socket.fd, POLLRDHUP, 0});
      poll(entries.data(), entries.size(), 250);
      for (std::size_t i = 0; i < m_sockets.size() && !m_stop; ++i) {
        auto& socket = m_sockets[i];
        const bool closed =
            socket.fd < 0 || (entries[i].revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0;
        if (closed) {
          if (socket.fd >= 0) close(socket.fd);
          Open(socket);
          ++m_reopened;
        } else if (socket.slow) {
          Trickle(socket);
        }
      }
    }
  }

  int m_port;
  std::vector<Socket> m_sockets;
  std::atomic<bool> m_stop{false};
  std::atomic<long> m_reopened{0};
  std::thread m_thread;
};

// A new connection, one request, the answer read to its end; milliseconds.
double TimedRequest(int port, const std::string& request, long& errors) {
  const auto start = Clock::now();
  const auto answer = RawExchange(port, request);
  if (answer.rfind("HTTP/1.1 200", 0) != 0) ++errors;
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void RaiseDescriptorLimit() {
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);
  if (limit.rlim_cur < 4 * (kIdle + kSlowloris))
    std::fprintf(stderr, "service_load: only %lu descriptors; the slow clients may not all open\n",
                 static_cast<unsigned long>(limit.rlim_cur));
}

// The ratio is the service's figure over nginx's; "-" where nginx's is 0.
void Row(const char* what, double service, double nginx, const char* unit) {
  if (nginx > 0)
    std::printf("%-46s %12.1f %12.1f %8.2f  %s\n", what, service, nginx, service / nginx, unit);
  else
    std::printf("%-46s %12.1f %12.1f %8s  %s\n", what, service, nginx, "-", unit);
}

}  // namespace

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
  const int rounds = quick ? 2 : 10;  // each round: 1,000 requests of each kind
  const int perRound = quick ? 200 : 1000;
  RaiseDescriptorLimit();  // children inherit it

  TempDir dir;
  const auto music = dir.Path() / "music";
  for (int i = 0; i < kTracks; ++i) {
    const std::string title =
        std::string(kWords[i % 10]) + " " + kWords[(i / 10) % 10] + " " + std::to_string(i);
    WriteMp3(music / TrackPath(i), {title, "Album " + std::to_string(i / 50), "Band", 2000}, 50);
  }
  ServiceProcess service({"--library", music.string(), "--db", (dir.Path() / "db.sqlite").string(),
                          "--access-log", (dir.Path() / "access.log").string()});

  const std::string searchTarget =
      "http://search.tunevolt.example/mp3/mp3.cgi?id=123456789&q=river";
  const auto normalSearch =
      "GET " + searchTarget + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  const auto firstAnswer = RawExchange(service.Port(), normalSearch);
  const auto answerBody = firstAnswer.substr(firstAnswer.find("\r\n\r\n") + 4);
  std::ofstream(music / "search-answer.txt", std::ios::binary) << answerBody;
  NginxProcess nginx(music, 4 * (kIdle + kSlowloris));

  const auto padding = Padding();
  const std::vector<std::string> searches = {
      "GET " + searchTarget + " HTTP/1.1\r\nHost: search.tunevolt.example\r\n" + padding + "\r\n"};
  const std::vector<std::string> searchFloor = {
      "GET /search-answer.txt HTTP/1.1\r\nHost: localhost\r\n" + padding + "\r\n"};
  const std::vector<long> answerSize = {static_cast<long>(answerBody.size())};
  std::vector<std::string> files, fileFloor;
  std::vector<long> fileSizes;
  for (int i = 0; i < kFilesAsked; ++i) {
    files.push_back("GET http://files.tunevolt.example/" + TrackPath(i) +
                    " HTTP/1.1\r\nHost: files.tunevolt.example\r\n" + padding + "\r\n");
    fileFloor.push_back("GET /" + TrackPath(i) + " HTTP/1.1\r\nHost: localhost\r\n" + padding +
                        "\r\n");
    fileSizes.push_back(static_cast<long>(fs::file_size(music / TrackPath(i))));
  }

  const long serviceBefore = ResidentKib(service.Pid());
  const long nginxBefore = ResidentKib(nginx.Pid());
  Sample search, searchNginx, file, fileNginx;
  for (int round = 0; round < rounds; ++round) {
    RunBatch(service.Port(), searches, answerSize, perRound, search);
    RunBatch(nginx.Port(), searchFloor, answerSize, perRound, searchNginx);
    RunBatch(service.Port(), files, fileSizes, perRound, file);
    RunBatch(nginx.Port(), fileFloor, fileSizes, perRound, fileNginx);
  }
  const long serviceAfter = ResidentKib(service.Pid());
  const long nginxAfter = ResidentKib(nginx.Pid());

  // A normal search alone, then under the slow clients; the two servers
  // take turns, each under its own slow clients.
  const auto floorRequest = std::string(
      "GET /search-answer.txt HTTP/1.1\r\nHost: localhost\r\nConnection: close\r\n\r\n");
  // Spread over 8 s: longer than the service lets a request take (5 s), so
  // its closing and the clients' coming back are part of what is timed.
  const int timed = quick ? 30 : 200;
  std::vector<double> calmService, calmNginx, loadedService, loadedNginx;
  long slowErrors = 0, reopenedService = 0, reopenedNginx = 0;
  long serviceLoadedRss = 0, nginxLoadedRss = 0;
  for (int round = 0; round < (quick ? 1 : 3); ++round) {
    for (int i = 0; i < timed; ++i) {
      calmService.push_back(TimedRequest(service.Port(), normalSearch, slowErrors));
      calmNginx.push_back(TimedRequest(nginx.Port(), floorRequest, slowErrors));
    }
    for (const bool ofService : {true, false}) {
      const int port = ofService ? service.Port() : nginx.Port();
      SlowClients slow(port, kIdle, kSlowloris);
      std::this_thread::sleep_for(std::chrono::milliseconds(500));
      auto& times = ofService ? loadedService : loadedNginx;
      for (int i = 0; i < timed; ++i) {
        times.push_back(TimedRequest(port, ofService ? normalSearch : floorRequest, slowErrors));
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
      }
      (ofService ? serviceLoadedRss : nginxLoadedRss) =
          std::max(ofService ? serviceLoadedRss : nginxLoadedRss,
                   ResidentKib(ofService ? service.Pid() : nginx.Pid()));
      (ofService ? reopenedService : reopenedNginx) += slow.Reopened();
    }
  }

  std::printf(
      "service_load: %d tracks; %d searches and %d file requests with %zu-byte "
      "headers from %d clients; nginx serving the same bytes as the floor\n",
      kTracks, rounds * perRound, rounds * perRound, padding.size(), kClients);
  std::printf("%-46s %12s %12s %8s\n", "", "service", "nginx", "ratio");
  Row("search: median", Percentile(search.micros, 0.5), Percentile(searchNginx.micros, 0.5), "us");
  Row("search: 99th percentile", Percentile(search.micros, 0.99),
      Percentile(searchNginx.micros, 0.99), "us");
  Row("search: requests a second", search.micros.size() / search.seconds,
      searchNginx.micros.size() / searchNginx.seconds, "/s");
  Row("file: median", Percentile(file.micros, 0.5), Percentile(fileNginx.micros, 0.5), "us");
  Row("file: 99th percentile", Percentile(file.micros, 0.99), Percentile(fileNginx.micros, 0.99),
      "us");
  Row("file: requests a second", file.micros.size() / file.seconds,
      fileNginx.micros.size() / fileNginx.seconds, "/s");
  Row("resident memory before", serviceBefore, nginxBefore, "KiB");
  Row("resident memory after", serviceAfter, nginxAfter, "KiB");
  Row("normal search alone: median", Percentile(calmService, 0.5), Percentile(calmNginx, 0.5),
      "ms");
  Row("with 200 slowloris + 1,000 idle: median", Percentile(loadedService, 0.5),
      Percentile(loadedNginx, 0.5), "ms");
  Row("with 200 slowloris + 1,000 idle: slowest", Percentile(loadedService, 1.0),
      Percentile(loadedNginx, 1.0), "ms");
  Row("resident memory under the slow clients", serviceLoadedRss, nginxLoadedRss, "KiB");
  Row("slow clients the server closed", reopenedService, reopenedNginx, "");
  std::printf("errors: %ld search, %ld file, %ld floor, %ld timed\n", search.errors, file.errors,
              searchNginx.errors + fileNginx.errors, slowErrors);
  return search.errors + file.errors + searchNginx.errors + fileNginx.errors + slowErrors == 0 ? 0
                                                                                               : 1;
}
