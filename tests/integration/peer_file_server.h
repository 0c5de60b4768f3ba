#pragma once
// A real file server beside the stand-in service: Debian's nginx, which
// answers ranges and validators by itself, started by the test that needs
// it on a free loopback port, with its own configuration, pid file and
// logs in a folder of its own, and stopped by its process id. A relay in
// front of it can cut or stall the connections it passes on, the way a bad
// network would.
#include <winsock2.h>
#include <windows.h>

#include <atomic>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace peer {

// One request as nginx logged it.
struct LogEntry {
  std::string path;
  std::string range;    // the Range header, "" when none
  std::string ifRange;  // the If-Range header, "" when none
  int status = 0;
};

class NginxServer {
 public:
  // Throws driver::DriverError when nginx is not installed or does not
  // come up.
  NginxServer();
  ~NginxServer();
  NginxServer(const NginxServer&) = delete;
  NginxServer& operator=(const NginxServer&) = delete;

  int Port() const { return port_; }
  // Serves `bytes` at /name from now on; a new call is a changed file (new
  // ETag and date).
  void PutFile(const std::string& name, const std::string& bytes) const;
  std::vector<LogEntry> Log() const;

 private:
  std::string WindowsPath(const std::string& name) const;
  void RunNginx(const std::string& arguments) const;

  std::string folder_;  // Linux path
  int port_ = 0;
};

// What the relay does to connection number n (counted from 0).
struct ConnectionFault {
  std::size_t afterBytes = 0;  // of the answer, headers included
  bool stall = false;          // keep it open without a byte more, else cut it
};

// Passes connections on to a loopback port, spoiling the ones it is told
// to. onConnection runs for each new connection before it is passed on.
class FaultyRelay {
 public:
  FaultyRelay(int targetPort, std::map<int, ConnectionFault> faults,
              std::function<void(int connection)> onConnection = {});
  ~FaultyRelay();
  FaultyRelay(const FaultyRelay&) = delete;
  FaultyRelay& operator=(const FaultyRelay&) = delete;

  int Port() const { return port_; }
  int Connections() const { return connections_; }

 private:
  void Accept();
  void Pass(SOCKET client, int connection);

  int targetPort_;
  std::map<int, ConnectionFault> faults_;
  std::function<void(int)> onConnection_;
  SOCKET listener_ = INVALID_SOCKET;
  int port_ = 0;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  std::mutex mutex_;
  std::vector<SOCKET> open_;
  std::vector<std::thread> threads_;
  std::thread acceptor_;
};

}  // namespace peer
