#pragma once

#include "unique_fd.h"

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// What the access log needs about one finished request.
struct RequestRecord {
  std::chrono::system_clock::time_point received;
  std::string clientAddress;
  std::string method;
  std::string target;
  std::string version;
  int status = 0;
  std::size_t bytesSent = 0;  // head and body, as written to the socket
  std::chrono::microseconds duration{0};
  std::string referer;
  std::string userAgent;
};

struct HttpServerLimits {
  // A request's head (request line and headers) and its body must arrive
  // whole within this time, counted from the first byte of the request or,
  // on a fresh or kept-alive connection, from when it became idle. An idle
  // or slow client is closed after it.
  std::chrono::milliseconds requestDeadline{5000};
  std::size_t maxHeadBytes = 32 * 1024;  // larger heads are refused with 431
  std::size_t maxBodyBytes = 4 * 1024;   // larger bodies are refused with 413
  std::chrono::milliseconds writeStall{10000};
  int workers = 32;
  int listenBacklog = 1024;
};

// The head of the answer being written on this thread, which waits for
// the body's first bytes (see SocketStream::write), sent now: for an
// answer that stops or breaks off before its body begins.
void SendAnswerHead();

// httplib's routing and answer writing, behind a front of our own: one
// thread waits (epoll) on every open connection until a whole request head
// has arrived, and only then hands the connection to one of a fixed number
// of workers, which answer that one request and give the connection back.
// So idle and slow connections hold no worker, a connection that does not
// deliver its request in time is closed, and connections beyond what the
// process may hold wait in the kernel's listen backlog instead of in a
// worker's queue. httplib's own listen loop is not used: it gives every
// connection a thread for as long as it stays open.
class HttpServer : public httplib::Server {
 public:
  using RecordSink = std::function<void(const RequestRecord&)>;

  explicit HttpServer(HttpServerLimits limits = {});
  ~HttpServer() override;
  HttpServer(const HttpServer&) = delete;
  HttpServer& operator=(const HttpServer&) = delete;

  // Binds and listens; throws with the address and the system's reason.
  // Port 0 picks a free port. The address is never shared with another
  // socket (no SO_REUSEPORT), so a second instance fails here.
  int Listen(const std::string& address, int port);
  // Serves until Shutdown(), from another thread.
  void Run();
  void Shutdown();

  // Called on a worker after each answer, for the access log.
  void SetRecordSink(RecordSink sink) { m_recordSink = std::move(sink); }

 private:
  struct Connection;
  class SocketStream;
  friend void SendAnswerHead();
  // The connection this thread is answering on, if any.
  static thread_local SocketStream* t_answering;

  void GateLoop();
  void WorkerLoop();
  void Serve(Connection connection);
  void ReturnToGate(Connection connection);

  HttpServerLimits m_limits;
  RecordSink m_recordSink;
  UniqueFd m_listener;
  UniqueFd m_epoll;
  UniqueFd m_wake;  // eventfd: stop, or connections handed back

  mutable std::mutex m_mutex;
  std::condition_variable m_ready;
  std::deque<Connection> m_readyQueue;     // whole heads waiting for a worker
  std::deque<Connection> m_returnedQueue;  // kept alive, back to the gate
  std::size_t m_open = 0;                  // connections the gate or a worker holds
  std::size_t m_maxOpen = 0;
  bool m_stopping = false;
  std::atomic<bool> m_stoppingFlag{false};  // m_stopping, for streams to read without the lock
  std::vector<std::thread> m_workers;
};
