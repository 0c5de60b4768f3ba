#pragma once

#include <string>

// A new TCP connection to 127.0.0.1:port: its descriptor, which the caller
// closes, or -1 when it cannot be made.
int ConnectLoopback(int port);

// Sends bytes exactly as given to 127.0.0.1:port and returns everything the
// service sends back until it closes the connection. For request lines no
// HTTP client library would write (no port, upper-case host) and for seeing
// that nothing at all comes back.
// sourceAddress, when given, is the loopback address the connection comes
// from (127.0.0.2, ...), as if from another client.
std::string RawExchange(int port, const std::string& request, const char* sourceAddress = nullptr);

// "GET <target> HTTP/1.1" with Connection: close; returns the status code
// from the answer, or 0 when no status line came back.
int RawGetStatus(int port, const std::string& target);

// One open connection to 127.0.0.1:port, for answers a test reads a piece
// at a time: to see where bytes stop coming and whether the connection
// stays open. Closed when it goes.
class RawConnection {
 public:
  explicit RawConnection(int port);
  ~RawConnection();
  RawConnection(const RawConnection&) = delete;
  RawConnection& operator=(const RawConnection&) = delete;

  void Send(const std::string& bytes);
  // Reads until `count` bytes in all have come (or the service closes, or
  // timeoutMs passes) and returns all read so far.
  const std::string& ReadUntil(std::size_t count, int timeoutMs);
  // Reads whatever comes within timeoutMs; true when the service closed
  // the connection meanwhile.
  bool ClosedWithin(int timeoutMs);
  const std::string& Received() const { return m_received; }

 private:
  // One wait for bytes: false on timeout; sets m_closed at the end.
  bool ReadSome(int timeoutMs);

  int m_fd;
  std::string m_received;
  bool m_closed = false;
};
