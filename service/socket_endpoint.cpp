/*
 * Reads the local or peer address of a socket descriptor and writes it in numeric form through
 * getnameinfo. The two public functions share one template that differs only in the system call it
 * makes.
 */
#include "socket_endpoint.h"

#include <netdb.h>
#include <sys/socket.h>

namespace {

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
  // Only IPv4 and IPv6 sockets have an address and port to report; any other family gives nullopt.
  if (address.ss_family != AF_INET && address.ss_family != AF_INET6) return std::nullopt;
  return EndpointOf(address, length);
}

}  // namespace

std::optional<Endpoint> LocalEndpoint(int fd) { return SocketEndpoint<getsockname>(fd); }

std::optional<Endpoint> PeerEndpoint(int fd) { return SocketEndpoint<getpeername>(fd); }
