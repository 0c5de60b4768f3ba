#pragma once

#include <optional>
#include <string>

// An end of a TCP connection, with the address written as httplib writes
// Request::remote_addr (numeric, as getnameinfo gives it).
struct Endpoint {
  std::string address;
  int port = -1;
};

std::optional<Endpoint> LocalEndpoint(int fd);
// nullopt for a socket without a peer, such as a listening one.
std::optional<Endpoint> PeerEndpoint(int fd);
