/*
 * Talks raw TCP to a service on the loopback address. RawExchange sends a whole request on a fresh
 * socket, optionally bound to a chosen source address first, and collects everything until the
 * peer closes; RawGetStatus builds a GET on top of it and reads the status code. RawConnection
 * keeps one socket open and accumulates bytes in m_received. ReadUntil and ClosedWithin both loop
 * over ReadSome against a single deadline, and ReadSome sets m_closed once the peer has closed,
 * after which nothing more is read.
 */
#include "raw_http.h"

#include <stdexcept>
#include <utility>

#include <chrono>

#include <arpa/inet.h>
#include <poll.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Owns one IPv4 stream socket for the span of a RawExchange call and closes it on every way out,
// whether by return or by throw.
class Socket {
 public:
  Socket() : m_fd(socket(AF_INET, SOCK_STREAM, 0)) {
    if (m_fd < 0) throw std::runtime_error("socket failed");
  }
  ~Socket() { close(m_fd); }
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;
  int Fd() const { return m_fd; }

 private:
  int m_fd;
};

}  // namespace

std::string RawExchange(int port, const std::string& request, const char* sourceAddress) {
  Socket socket;
  if (sourceAddress) {
    // Binding before connect fixes the source address. Port zero, left by the
    // value-initialisation, lets the system choose the port.
    sockaddr_in source{};
    source.sin_family = AF_INET;
    if (inet_pton(AF_INET, sourceAddress, &source.sin_addr) != 1 ||
        bind(socket.Fd(), reinterpret_cast<sockaddr*>(&source), sizeof source) != 0)
      throw std::runtime_error(std::string("cannot connect from ") + sourceAddress);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket.Fd(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw std::runtime_error("connect failed");
  // A 10-second receive timeout turns a service that never closes the connection into a thrown
  // error instead of a hang.
  timeval timeout{10, 0};
  setsockopt(socket.Fd(), SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);

  // send may accept fewer bytes than asked, so the loop resumes from where it stopped.
  // MSG_NOSIGNAL makes a closed peer return an error instead of raising SIGPIPE.
  for (std::size_t sent = 0; sent < request.size();) {
    const auto n = send(socket.Fd(), request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    sent += static_cast<std::size_t>(n);
  }
  std::string answer;
  char buffer[4096];
  for (;;) {
    const auto n = recv(socket.Fd(), buffer, sizeof buffer, 0);
    // A zero-length read means the peer closed. An empty result therefore means it closed without
    // sending anything.
    if (n == 0) return answer;
    if (n < 0) throw std::runtime_error("recv failed or timed out");
    answer.append(buffer, static_cast<std::size_t>(n));
  }
}

int RawGetStatus(int port, const std::string& target) {
  const auto answer =
      RawExchange(port, "GET " + target + " HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
  const std::string prefix = "HTTP/1.1 ";
  // Returns 0 when the answer does not start with an HTTP/1.1 status line, for example after a
  // dropped connection.
  if (answer.compare(0, prefix.size(), prefix) != 0) return 0;
  return std::stoi(answer.substr(prefix.size(), 3));
}

int ConnectLoopback(int port) {
  // SOCK_CLOEXEC keeps this descriptor out of any program a child process later executes.
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return -1;
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    close(fd);
    return -1;
  }
  return fd;
}

RawConnection::RawConnection(int port) : m_fd(ConnectLoopback(port)) {
  if (m_fd < 0) throw std::runtime_error("connect failed");
}

RawConnection::~RawConnection() { close(m_fd); }

void RawConnection::Send(const std::string& bytes) {
  for (std::size_t sent = 0; sent < bytes.size();) {
    const auto n = send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) throw std::runtime_error("send failed");
    sent += static_cast<std::size_t>(n);
  }
}

bool RawConnection::ReadSome(int timeoutMs) {
  if (m_closed) return false;
  pollfd entry{m_fd, POLLIN, 0};
  // A timeout or a poll error returns false without marking the connection closed, so a later call
  // may still read.
  if (poll(&entry, 1, timeoutMs) <= 0) return false;
  char buffer[65536];
  const auto n = recv(m_fd, buffer, sizeof buffer, 0);
  // Zero means the peer closed and a negative value means an error. Either way the connection
  // counts as closed, and later calls return at once.
  if (n <= 0) {
    m_closed = true;
    return false;
  }
  m_received.append(buffer, static_cast<std::size_t>(n));
  return true;
}

const std::string& RawConnection::ReadUntil(std::size_t count, int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (m_received.size() < count && !m_closed) {
    // Each pass waits only for the time left until the one deadline. For example, with 300 ms
    // given and 120 ms already spent, the next wait is at most 180 ms.
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    // Gives up at the deadline even if fewer than count bytes have arrived.
    if (left <= 0) break;
    ReadSome(static_cast<int>(left));
  }
  return m_received;
}

bool RawConnection::ClosedWithin(int timeoutMs) {
  using Clock = std::chrono::steady_clock;
  const auto until = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // Bytes that arrive meanwhile are kept in m_received; only a close ends the loop before the
  // deadline.
  while (!m_closed) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(until - Clock::now()).count();
    if (left <= 0) break;
    ReadSome(static_cast<int>(left));
  }
  return m_closed;
}
