// Talks to the service's control API over a plain socket, one connection per
// call, like service_control.cpp and for the same reasons.
#include "driver/file_hosts.h"

#include "driver/environment.h"
#include "driver/handles.h"
#include "driver/network.h"
#include "driver/wait.h"

#include <ws2tcpip.h>

#include <cctype>

namespace driver {

namespace {

std::string EscapeQueryValue(std::string_view text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~' || c == '/') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

// Sends the request and returns the answer's status line; the service
// closes the connection after it ("Connection: close").
std::string StatusLineOf(int port, const std::string& request) {
  EnsureWinsock();
  UniqueSocket socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket) throw DriverError("cannot create a socket");
  const DWORD timeout = 15000;
  setsockopt(socket.get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
             sizeof timeout);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw DriverError("cannot connect to the service on port " + std::to_string(port));
  for (size_t sent = 0; sent < request.size();) {
    const int n =
        send(socket.get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) throw DriverError("cannot send to the service");
    sent += static_cast<size_t>(n);
  }
  std::string answer;
  char buffer[4096];
  for (;;) {
    const int n = recv(socket.get(), buffer, sizeof buffer, 0);
    if (n <= 0) break;
    answer.append(buffer, static_cast<size_t>(n));
  }
  return answer.substr(0, answer.find("\r\n"));
}

}  // namespace

FileHosts::FileHosts() : port_(ServicePort()) {}

void FileHosts::Post(const std::string& target, std::string_view body) const {
  std::string request = "POST " + target + " HTTP/1.1\r\n";
  request += "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  request += "Content-Type: application/octet-stream\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Connection: close\r\n\r\n";
  request.append(body);
  const std::string status = StatusLineOf(port_, request);
  if (status.compare(0, 12, "HTTP/1.1 200") != 0)
    throw DriverError("POST " + target + " answered '" + status + "'");
}

void FileHosts::PutFile(std::string_view host, std::string_view path,
                        std::string_view bytes) const {
  Post("/control/file?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path), bytes);
}

void FileHosts::Fault(std::string_view host, std::string_view path,
                      const std::string& arguments) const {
  Post("/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) + "&" +
           arguments,
       {});
}

void FileHosts::ServeWithoutLength(std::string_view host, std::string_view path) const {
  Fault(host, path, "kind=nolength");
}

void FileHosts::Trickle(std::string_view host, std::string_view path, size_t bytesPerStep,
                        int intervalMs) const {
  Fault(host, path,
        "kind=trickle&bytes=" + std::to_string(bytesPerStep) + "&ms=" + std::to_string(intervalMs));
}

void FileHosts::DropAfter(std::string_view host, std::string_view path, size_t bytes) const {
  Fault(host, path, "kind=dropafter&bytes=" + std::to_string(bytes));
}

void FileHosts::Redirect(std::string_view host, std::string_view path,
                         std::string_view location) const {
  Fault(host, path, "kind=redirect&location=" + EscapeQueryValue(location));
}

std::string TestFileBytes(size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace driver
