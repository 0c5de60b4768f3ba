#pragma once
// The network as the program sees it: the system proxy it goes through.
#include "driver/handles.h"

#include <optional>
#include <string>

namespace driver {

// Starts Winsock once for the test process.
void EnsureWinsock();

// A loopback port that refuses connections for as long as this lives: it is
// bound, so nobody else can take it, but never listened on.
class RefusingPort {
 public:
  RefusingPort();
  int Port() const { return port_; }

 private:
  SocketHandle socket_;
  int port_ = 0;
};

// Points the current user's system proxy, which every request of the program
// goes through, at `server` for as long as this lives, then puts the old
// setting back. WinInet reads the setting at each InternetOpen, so naming a
// RefusingPort makes the network unreachable for the program. All tests share
// the setting: hold the service lock meanwhile.
class ScopedProxyServer {
 public:
  explicit ScopedProxyServer(const std::string& server);
  ~ScopedProxyServer();
  ScopedProxyServer(const ScopedProxyServer&) = delete;
  ScopedProxyServer& operator=(const ScopedProxyServer&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The platform's own words for a WinInet error code (as the Internet library
// would show them to a user), without the trailing line break.
std::string InternetErrorText(DWORD error);

}  // namespace driver
