/*
 * Finds a request's socket by walking /proc/self/fd and matching each descriptor's local port,
 * peer address and peer port against the request. It can also shut that socket down.
 */
#include "connection_drop.h"

#include "socket_endpoint.h"

#include <filesystem>
#include <sys/socket.h>

namespace {

bool Carries(int fd, const httplib::Request& req) {
  const auto local = LocalEndpoint(fd);
  // The local port is compared first, which rules out most descriptors before the peer is queried.
  if (!local || local->port != req.local_port) return false;
  // A listening socket has no peer, so it never matches.
  const auto peer = PeerEndpoint(fd);
  return peer && peer->port == req.remote_port && peer->address == req.remote_addr;
}

}  // namespace

bool DropConnection(const httplib::Request& req) {
  const int fd = ConnectionSocket(req);
  // A failed shutdown is reported the same as a socket that was not found.
  return fd >= 0 && shutdown(fd, SHUT_RDWR) == 0;
}

int ConnectionSocket(const httplib::Request& req) {
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", error)) {
    int fd = -1;
    try {
      fd = std::stoi(entry.path().filename().string());
    } catch (const std::exception&) {
      continue;
    }
    if (Carries(fd, req)) return fd;
  }
  return -1;
}
