#include "connection_drop.h"

#include <filesystem>
#include <optional>
#include <string>

#include <netdb.h>
#include <sys/socket.h>

namespace {

struct Endpoint {
  std::string address;
  int port = -1;
};

// Formats the address the way httplib fills Request::remote_addr.
std::optional<Endpoint> EndpointOf(const sockaddr_storage& address, socklen_t length) {
  char host[NI_MAXHOST];
  char service[NI_MAXSERV];
  if (getnameinfo(reinterpret_cast<const sockaddr*>(&address), length, host, sizeof host, service,
                  sizeof service, NI_NUMERICHOST | NI_NUMERICSERV) != 0)
    return std::nullopt;
  return Endpoint{host, std::stoi(service)};
}

template <auto GetName>
std::optional<Endpoint> SocketEndpoint(int fd) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (GetName(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) return std::nullopt;
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return std::nullopt;
  return EndpointOf(address, length);
}

bool Carries(int fd, const httplib::Request& req) {
  const auto local = SocketEndpoint<getsockname>(fd);
  if (!local || local->port != req.local_port) return false;
  // A listening socket has no peer, so it never matches.
  const auto peer = SocketEndpoint<getpeername>(fd);
  return peer && peer->port == req.remote_port && peer->address == req.remote_addr;
}

}  // namespace

bool DropConnection(const httplib::Request& req) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    if (Carries(fd, req)) return shutdown(fd, SHUT_RDWR) == 0;
  }
  return false;
}
