#include "http_server.h"

#include "socket_endpoint.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string_view>
#include <unordered_map>

#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/socket.h>

namespace {

using Clock = std::chrono::steady_clock;

// Descriptors kept back from connections: the database, the log files, the
// files being served, the epoll and wake descriptors.
constexpr rlim_t kReservedDescriptors = 128;
// More answers than this on one connection and it is closed, so a client
// cannot keep one connection forever.
constexpr int kMaxRequestsPerConnection = 1000;

std::string SystemError(int error) { return std::strerror(error); }

// Connections need descriptors; the usual soft limit of 1,024 would stop a
// few hundred idle clients from leaving room for anyone else.
std::size_t RaiseDescriptorLimit() {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return 1024 - kReservedDescriptors;
  if (limit.rlim_cur < limit.rlim_max) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
    getrlimit(RLIMIT_NOFILE, &limit);
  }
  const rlim_t usable = std::min<rlim_t>(limit.rlim_cur, 1 << 20);
  return usable > 2 * kReservedDescriptors ? usable - kReservedDescriptors : usable / 2;
}

bool WaitFor(int fd, short events, std::chrono::milliseconds timeout) {
  if (timeout.count() < 0) return false;
  pollfd entry{fd, events, 0};
  for (;;) {
    const int ready = poll(&entry, 1, static_cast<int>(timeout.count()));
    if (ready < 0 && errno == EINTR) continue;
    return ready > 0 && (entry.revents & (events | POLLHUP | POLLERR)) != 0;
  }
}

std::chrono::milliseconds Until(Clock::time_point deadline) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
}

// Whether a request's body may still sit unread on the connection after an
// answer that did not read it (httplib refuses large bodies before reading).
bool MustClose(const httplib::Request& req, int status) {
  if (status == 400 || status == 408 || status == 413 || status == 414 || status == 431)
    return true;
  const bool hasBody =
      req.has_header("Transfer-Encoding") ||
      (req.has_header("Content-Length") && req.get_header_value("Content-Length") != "0");
  return status >= 400 && hasBody;
}

void SendAndForget(int fd, std::string_view answer) {
  [[maybe_unused]] const auto sent =
      send(fd, answer.data(), answer.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

}  // namespace

struct HttpServer::Connection {
  UniqueFd fd;
  Clock::time_point deadline;
  std::size_t scanned = 0;  // bytes of the head already searched for its end
  int served = 0;
};

// httplib's view of a connection: reads from a buffer of our own (httplib
// reads a request head byte by byte), and only until the request's
// deadline; writes give up when the client takes nothing for too long.
class HttpServer::SocketStream : public httplib::Stream {
 public:
  SocketStream(int fd, const HttpServerLimits& limits, const std::atomic<bool>& stopping)
      : m_fd(fd), m_limits(limits), m_stopping(stopping) {}

  void StartRequest() {
    m_deadline = Clock::now() + m_limits.requestDeadline;
    m_bytesSent = 0;
    m_headHeld = false;
    m_held.clear();
  }
  // Sends what is held back (see write); false when the client took none.
  bool Flush() {
    if (m_held.empty()) return true;
    std::string held;
    held.swap(m_held);
    return Send(held.data(), held.size());
  }
  bool HasBuffered() const { return m_begin < m_end; }
  std::size_t BytesSent() const { return m_bytesSent; }

  bool is_readable() const override {
    return HasBuffered() || WaitFor(m_fd, POLLIN, Until(m_deadline));
  }
  bool is_writable() const override {
    return !m_stopping && WaitFor(m_fd, POLLOUT, m_limits.writeStall);
  }

  ssize_t read(char* ptr, size_t size) override {
    // An answer asked to wait for the rest of the request ("100 Continue")
    // must reach the client first.
    if (!Flush()) return -1;
    if (!HasBuffered()) {
      for (;;) {
        if (!WaitFor(m_fd, POLLIN, Until(m_deadline))) return -1;
        const auto n = recv(m_fd, m_buffer, sizeof m_buffer, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
        if (n <= 0) return n;
        m_begin = 0;
        m_end = static_cast<std::size_t>(n);
        break;
      }
    }
    const auto count = std::min(size, m_end - m_begin);
    std::memcpy(ptr, m_buffer + m_begin, count);
    m_begin += count;
    return static_cast<ssize_t>(count);
  }

  // httplib writes an answer's head on its own and then its body. The head
  // is held back and goes out with the body's first bytes (or when the
  // answer ends without a body), so a small answer leaves in one piece: a
  // process that dies while answering leaves a load balancer either none of
  // it, which it retries elsewhere, or all of it, never a head alone.
  ssize_t write(const char* ptr, size_t size) override {
    if (!m_headHeld) {
      m_headHeld = true;
      m_held.assign(ptr, size);
      return static_cast<ssize_t>(size);
    }
    if (!m_held.empty()) {
      m_held.append(ptr, size);
      return Flush() ? static_cast<ssize_t>(size) : -1;
    }
    return Send(ptr, size) ? static_cast<ssize_t>(size) : -1;
  }

  bool Send(const char* ptr, std::size_t size) {
    std::size_t sent = 0;
    while (sent < size) {
      if (m_stopping || !WaitFor(m_fd, POLLOUT, m_limits.writeStall)) return false;
      const auto n = send(m_fd, ptr + sent, size - sent, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      sent += static_cast<std::size_t>(n);
      m_bytesSent += static_cast<std::size_t>(n);
    }
    return true;
  }

  void get_remote_ip_and_port(std::string& ip, int& port) const override {
    const auto peer = PeerEndpoint(m_fd);
    ip = peer ? peer->address : std::string();
    port = peer ? peer->port : 0;
  }
  void get_local_ip_and_port(std::string& ip, int& port) const override {
    const auto local = LocalEndpoint(m_fd);
    ip = local ? local->address : std::string();
    port = local ? local->port : 0;
  }
  socket_t socket() const override { return m_fd; }

 private:
  int m_fd;
  const HttpServerLimits& m_limits;
  const std::atomic<bool>& m_stopping;
  Clock::time_point m_deadline = Clock::now();
  char m_buffer[16 * 1024];
  std::size_t m_begin = 0;
  std::size_t m_end = 0;
  std::size_t m_bytesSent = 0;
  bool m_headHeld = false;  // this answer's first write (its head) came
  std::string m_held;       // written but not yet sent
};

namespace {

// What the logger hook saw of the request a worker is answering.
struct Seen {
  RequestRecord* record = nullptr;
  bool mustClose = false;
};
thread_local Seen t_seen;
}  // namespace

thread_local HttpServer::SocketStream* HttpServer::t_answering = nullptr;

void SendAnswerHead() {
  if (HttpServer::t_answering) HttpServer::t_answering->Flush();
}

HttpServer::HttpServer(HttpServerLimits limits) : m_limits(limits) {
  set_payload_max_length(m_limits.maxBodyBytes);
  set_keep_alive_max_count(kMaxRequestsPerConnection);
  set_keep_alive_timeout(
      std::chrono::duration_cast<std::chrono::seconds>(m_limits.requestDeadline).count());
  set_logger([](const httplib::Request& req, const httplib::Response& res) {
    if (!t_seen.record) return;
    auto& record = *t_seen.record;
    record.method = req.method;
    record.target = req.target;
    record.version = req.version;
    record.status = res.status;
    record.referer = req.get_header_value("Referer");
    record.userAgent = req.get_header_value("User-Agent");
    t_seen.mustClose = MustClose(req, res.status);
  });
}

HttpServer::~HttpServer() {
  Shutdown();
  for (auto& worker : m_workers)
    if (worker.joinable()) worker.join();
}

int HttpServer::Listen(const std::string& address, int port) {
  const auto where = address + ":" + std::to_string(port);
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE;
  addrinfo* found = nullptr;
  if (const int error = getaddrinfo(address.c_str(), std::to_string(port).c_str(), &hints, &found))
    throw std::runtime_error("cannot listen on " + where + ": " + gai_strerror(error));
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> owner(found, freeaddrinfo);

  UniqueFd listener(::socket(found->ai_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!listener.Valid())
    throw std::runtime_error("cannot listen on " + where + ": " + SystemError(errno));
  // Lets a restarted service bind while old connections linger in
  // TIME_WAIT; on Linux it never lets two sockets listen on one port.
  const int yes = 1;
  setsockopt(listener.Get(), SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  if (::bind(listener.Get(), found->ai_addr, found->ai_addrlen) != 0 ||
      ::listen(listener.Get(), m_limits.listenBacklog) != 0)
    throw std::runtime_error("cannot listen on " + where + ": " + SystemError(errno));
  const auto local = LocalEndpoint(listener.Get());
  if (!local) throw std::runtime_error("cannot listen on " + where + ": no local address");

  m_epoll = UniqueFd(epoll_create1(EPOLL_CLOEXEC));
  m_wake = UniqueFd(eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!m_epoll.Valid() || !m_wake.Valid())
    throw std::runtime_error("cannot listen on " + where + ": " + SystemError(errno));
  epoll_event wake{};
  wake.events = EPOLLIN;
  wake.data.fd = m_wake.Get();
  epoll_ctl(m_epoll.Get(), EPOLL_CTL_ADD, m_wake.Get(), &wake);
  m_listener = std::move(listener);
  // httplib stops writing answers once this no longer names a socket.
  svr_sock_ = m_listener.Get();
  return local->port;
}

void HttpServer::Shutdown() {
  {
    std::lock_guard lock(m_mutex);
    m_stopping = true;
    m_stoppingFlag = true;
  }
  svr_sock_ = INVALID_SOCKET;
  m_ready.notify_all();
  if (m_wake.Valid()) {
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = ::write(m_wake.Get(), &one, sizeof one);
  }
}

void HttpServer::Run() {
  for (int i = 0; i < m_limits.workers; ++i) m_workers.emplace_back([this] { WorkerLoop(); });
  GateLoop();
  m_ready.notify_all();
  for (auto& worker : m_workers) worker.join();
  m_workers.clear();
}

void HttpServer::GateLoop() {
  const std::size_t maxOpen = RaiseDescriptorLimit();
  const int epoll = m_epoll.Get();
  std::unordered_map<int, Connection> waiting;
  std::vector<char> head(m_limits.maxHeadBytes);

  const auto watch = [&](Connection connection) {
    epoll_event event{};
    event.events = EPOLLIN | EPOLLRDHUP | EPOLLET;
    event.data.fd = connection.fd.Get();
    if (epoll_ctl(epoll, EPOLL_CTL_ADD, connection.fd.Get(), &event) != 0) {
      std::lock_guard lock(m_mutex);
      --m_open;
      return;
    }
    const int fd = connection.fd.Get();
    waiting.insert_or_assign(fd, std::move(connection));
  };
  const auto forget = [&](int fd) {
    epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
    waiting.erase(fd);
    std::lock_guard lock(m_mutex);
    --m_open;
  };
  bool listening = false;
  const auto listen = [&](bool on) {
    if (on == listening) return;
    epoll_event event{};
    event.events = EPOLLIN;
    event.data.fd = m_listener.Get();
    epoll_ctl(epoll, on ? EPOLL_CTL_ADD : EPOLL_CTL_DEL, m_listener.Get(), &event);
    listening = on;
  };
  const auto openCount = [&] {
    std::lock_guard lock(m_mutex);
    return m_open;
  };

  // A head is whole once its blank line is there; until then the bytes stay
  // in the socket (peeked, not read) for httplib to read on a worker.
  const auto inspect = [&](int fd) {
    auto& connection = waiting.at(fd);
    const auto n = recv(fd, head.data(), head.size(), MSG_PEEK | MSG_DONTWAIT);
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (n <= 0) {
      forget(fd);
      return;
    }
    const std::string_view bytes(head.data(), static_cast<std::size_t>(n));
    const auto from = connection.scanned >= 3 ? connection.scanned - 3 : 0;
    if (bytes.find("\r\n\r\n", from) != std::string_view::npos ||
        bytes.find("\n\n", from) != std::string_view::npos) {
      epoll_ctl(epoll, EPOLL_CTL_DEL, fd, nullptr);
      {
        std::lock_guard lock(m_mutex);
        m_readyQueue.push_back(std::move(connection));
      }
      waiting.erase(fd);
      m_ready.notify_one();
      return;
    }
    if (bytes.size() >= head.size()) {
      SendAndForget(fd,
                    "HTTP/1.1 431 Request Header Fields Too Large\r\nContent-Length: 0\r\n"
                    "Connection: close\r\n\r\n");
      forget(fd);
      return;
    }
    connection.scanned = bytes.size();
  };

  listen(true);
  auto nextSweep = Clock::now();
  std::vector<epoll_event> events(256);
  for (;;) {
    const int count = epoll_wait(epoll, events.data(), static_cast<int>(events.size()), 100);
    if (count < 0 && errno != EINTR) break;
    for (int i = 0; i < count; ++i) {
      const int fd = events[i].data.fd;
      if (fd == m_wake.Get()) {
        std::uint64_t ignored = 0;
        [[maybe_unused]] const auto read = ::read(fd, &ignored, sizeof ignored);
        std::deque<Connection> returned;
        {
          std::lock_guard lock(m_mutex);
          if (m_stopping) return;
          returned.swap(m_returnedQueue);
        }
        for (auto& connection : returned) {
          const int returnedFd = connection.fd.Get();
          watch(std::move(connection));
          // Bytes of the next request may already be there.
          if (waiting.count(returnedFd)) inspect(returnedFd);
        }
      } else if (fd == m_listener.Get()) {
        while (openCount() < maxOpen) {
          UniqueFd accepted(
              accept4(m_listener.Get(), nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC));
          if (!accepted.Valid()) break;
          const int yes = 1;
          // Small answers would otherwise wait for the delayed
          // acknowledgement of the previous one (about 40 ms each).
          setsockopt(accepted.Get(), IPPROTO_TCP, TCP_NODELAY, &yes, sizeof yes);
          {
            std::lock_guard lock(m_mutex);
            ++m_open;
          }
          watch(Connection{std::move(accepted), Clock::now() + m_limits.requestDeadline});
        }
      } else if (waiting.count(fd)) {
        inspect(fd);
      }
    }
    {
      std::lock_guard lock(m_mutex);
      if (m_stopping) return;
    }
    // Beyond what the process may hold, new connections wait in the
    // listen backlog.
    listen(openCount() < maxOpen);
    const auto now = Clock::now();
    if (now >= nextSweep) {
      std::vector<int> expired;
      for (const auto& [fd, connection] : waiting)
        if (connection.deadline <= now) expired.push_back(fd);
      for (const int fd : expired) forget(fd);
      nextSweep = now + std::chrono::milliseconds(100);
    }
  }
}

void HttpServer::WorkerLoop() {
  for (;;) {
    Connection connection;
    {
      std::unique_lock lock(m_mutex);
      m_ready.wait(lock, [this] { return m_stopping || !m_readyQueue.empty(); });
      if (m_stopping) return;
      connection = std::move(m_readyQueue.front());
      m_readyQueue.pop_front();
    }
    Serve(std::move(connection));
  }
}

void HttpServer::Serve(Connection connection) {
  SocketStream stream(connection.fd.Get(), m_limits, m_stoppingFlag);
  for (;;) {
    RequestRecord record;
    record.received = std::chrono::system_clock::now();
    const auto started = Clock::now();
    stream.StartRequest();
    t_seen = Seen{&record, false};
    t_answering = &stream;
    bool connectionClosed = false;
    const bool written =
        process_request(stream, false, connectionClosed, nullptr) && stream.Flush();
    const bool mustClose = t_seen.mustClose;
    t_seen = Seen{};
    t_answering = nullptr;
    ++connection.served;

    if (!record.method.empty()) {
      if (const auto peer = PeerEndpoint(connection.fd.Get())) record.clientAddress = peer->address;
      record.bytesSent = stream.BytesSent();
      record.duration =
          std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started);
      if (m_recordSink) m_recordSink(record);
    }
    if (!written || connectionClosed || mustClose ||
        connection.served >= kMaxRequestsPerConnection || m_stoppingFlag)
      break;
    // A pipelined request already read into the buffer is answered here;
    // the gate only sees what is still in the socket.
    if (stream.HasBuffered()) continue;
    connection.scanned = 0;
    connection.deadline = Clock::now() + m_limits.requestDeadline;
    ReturnToGate(std::move(connection));
    return;
  }
  std::lock_guard lock(m_mutex);
  --m_open;
}

void HttpServer::ReturnToGate(Connection connection) {
  {
    std::lock_guard lock(m_mutex);
    if (m_stopping) {
      --m_open;
      return;
    }
    m_returnedQueue.push_back(std::move(connection));
  }
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(m_wake.Get(), &one, sizeof one);
}
