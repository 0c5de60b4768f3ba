// A plain Winsock HTTP/1.1 client, one connection per call: WinInet would
// bring its cache, its connection pool and, unless told otherwise, the system
// proxy (the service itself), and none of them may come between a test and
// the service's control API.
#include "driver/service_control.h"

#include "driver/environment.h"
#include "driver/handles.h"
#include "driver/network.h"
#include "driver/wait.h"

#include <ws2tcpip.h>

#include <algorithm>
#include <cctype>
#include <charconv>

namespace driver {

namespace {

// Applied to both sending and receiving on every socket in Exchange, so a service that never
// answers or never closes makes send or recv fail after 15 seconds instead of hanging the test.
constexpr DWORD kSocketTimeoutMs = 15000;

// Lowers ASCII letters only, passing each char through unsigned char so bytes above 127 never
// reach tolower as negative values; ParseResponse uses it to match header names without regard to
// case.
std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
  return out;
}

struct Response {
  int status = 0;
  std::string body;
};

// Decodes a chunked body: each chunk is a hex size line, CRLF, that many bytes, then CRLF, and a
// zero size ends it, with any trailers ignored. For example "3\r\nabc\r\n0\r\n\r\n" gives "abc".
// from_chars stops at the first non-hex character, so an extension after the size is ignored.
std::string DecodeChunked(std::string_view data) {
  std::string body;
  size_t pos = 0;
  for (;;) {
    const size_t lineEnd = data.find("\r\n", pos);
    if (lineEnd == std::string_view::npos) throw DriverError("truncated chunked answer");
    size_t size = 0;
    std::from_chars(data.data() + pos, data.data() + lineEnd, size, 16);
    pos = lineEnd + 2;
    if (size == 0) return body;
    // Chunk data running past the received bytes means the connection closed in the middle of the
    // answer.
    if (pos + size > data.size()) throw DriverError("truncated chunked answer");
    body.append(data.substr(pos, size));
    pos += size + 2;
  }
}

// Splits at the first blank line and reads the status as the number after the first space, so
// "HTTP/1.1 404 Not Found" gives 404. The body is framed by chunked encoding first, then by
// Content-Length, and otherwise by the connection's close.
Response ParseResponse(const std::string& raw) {
  const size_t headerEnd = raw.find("\r\n\r\n");
  if (raw.compare(0, 5, "HTTP/") != 0 || headerEnd == std::string::npos)
    throw DriverError("the service sent no HTTP answer: '" + raw.substr(0, 80) + "'");
  Response response;
  response.status = std::atoi(raw.c_str() + raw.find(' ') + 1);
  const std::string headers = Lower(std::string_view(raw).substr(0, headerEnd));
  std::string_view rest = std::string_view(raw).substr(headerEnd + 4);
  // The leading CRLF in the searched text makes only a header name at the start of a line match,
  // never the status line or a header value. The lowered header block lets any spelling of the
  // name match.
  if (headers.find("\r\ntransfer-encoding: chunked") != std::string::npos) {
    response.body = DecodeChunked(rest);
  } else if (const size_t at = headers.find("\r\ncontent-length:"); at != std::string::npos) {
    // 17 is the length of "\r\ncontent-length:", so strtoul starts just after the colon and skips
    // the spaces before the digits itself.
    const size_t length = std::strtoul(headers.c_str() + at + 17, nullptr, 10);
    if (rest.size() < length) throw DriverError("the service's answer was cut short");
    response.body = std::string(rest.substr(0, length));
  } else {
    // With neither header, the answer ends where the service closed the connection, so every
    // remaining byte is body.
    response.body = std::string(rest);
  }
  return response;
}

Response Exchange(int port, const std::string& request) {
  EnsureWinsock();
  SocketHandle socket(::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP));
  if (!socket) throw DriverError("cannot create a socket");
  const DWORD timeout = kSocketTimeoutMs;
  setsockopt(socket.Get(), SOL_SOCKET, SO_RCVTIMEO, reinterpret_cast<const char*>(&timeout),
             sizeof timeout);
  setsockopt(socket.Get(), SOL_SOCKET, SO_SNDTIMEO, reinterpret_cast<const char*>(&timeout),
             sizeof timeout);

  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<u_short>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  if (connect(socket.Get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
    throw DriverError("cannot connect to the service on port " + std::to_string(port));

  // send may accept only part of the buffer, so the loop resends the remainder until every byte
  // has gone.
  for (size_t sent = 0; sent < request.size();) {
    const int n =
        send(socket.Get(), request.data() + sent, static_cast<int>(request.size() - sent), 0);
    if (n <= 0) throw DriverError("cannot send to the service");
    sent += static_cast<size_t>(n);
  }

  // "Connection: close": the answer ends when the service closes.
  std::string raw;
  char buffer[16384];
  for (;;) {
    const int n = recv(socket.Get(), buffer, sizeof buffer, 0);
    // Zero is the service's orderly close, which with Connection: close marks the end of the
    // answer.
    if (n == 0) break;
    if (n < 0)
      throw DriverError("no answer from the service (error " + std::to_string(WSAGetLastError()) +
                        ")");
    raw.append(buffer, static_cast<size_t>(n));
  }
  return ParseResponse(raw);
}

}  // namespace

// Query arguments are few and plain, but a path may hold anything.
std::string EscapeQueryValue(std::string_view text) {
  // Keeps letters, digits and -._~/ as they are; '/' stays so a path reads plainly. Every other
  // byte becomes %XX in upper-case hex, so a space gives %20 and '&' gives %26.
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

// Each entry is one newline-terminated line of tab-separated fields in LogEntry's order: method,
// raw target, url, user agent, range, if-range. Empty text gives no entries.
std::vector<LogEntry> ParseLog(std::string_view text) {
  std::vector<LogEntry> entries;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    if (end == std::string_view::npos) throw DriverError("log line without its newline");
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);

    std::vector<std::string> fields;
    for (;;) {
      const size_t tab = line.find('\t');
      // When no tab remains, substr with npos takes the rest of the line as the last field; an
      // empty line yields one empty field.
      fields.emplace_back(line.substr(0, tab));
      if (tab == std::string_view::npos) break;
      line.remove_prefix(tab + 1);
    }
    if (fields.size() < 4) throw DriverError("log line with fewer than four fields");
    // Logs of older services end after the User-Agent.
    fields.resize(std::max<size_t>(fields.size(), 6));
    entries.push_back({fields[0], fields[1], fields[2], fields[3], fields[4], fields[5]});
  }
  return entries;
}

ServiceControl::ServiceControl() : ServiceControl(ServicePort()) {}

ServiceControl::ServiceControl(int port) : port_(port) {}

// Always sends Content-Length, 0 for an empty body, and Connection: close, which Exchange relies
// on to find where the answer ends.
std::string ServiceControl::Call(std::string_view method, const std::string& target,
                                 std::string_view body) const {
  std::string request;
  request.append(method).append(" ").append(target).append(" HTTP/1.1\r\n");
  request += "Host: 127.0.0.1:" + std::to_string(port_) + "\r\n";
  request += "Content-Type: application/octet-stream\r\n";
  request += "Content-Length: " + std::to_string(body.size()) + "\r\n";
  request += "Connection: close\r\n\r\n";
  request.append(body);
  const Response response = Exchange(port_, request);
  if (response.status < 200 || response.status > 299)
    throw DriverError(std::string(method) + " " + target + " answered " +
                      std::to_string(response.status) + ": " + response.body);
  return response.body;
}

void ServiceControl::Reset() { Call("POST", "/control/reset"); }

void ServiceControl::SetSearchBody(std::string_view bytes) {
  Call("POST", "/control/search-body", bytes);
}

void ServiceControl::SetVersion(std::string_view text) { Call("POST", "/control/version", text); }

void ServiceControl::FailWithStatus(std::string_view host, std::string_view path, int status) {
  Call("POST", "/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
                   "&kind=status&code=" + std::to_string(status));
}

void ServiceControl::DropConnections(std::string_view host, std::string_view path) {
  Call("POST", "/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
                   "&kind=drop");
}

std::vector<LogEntry> ServiceControl::Log() const { return ParseLog(Call("GET", "/control/log")); }

std::vector<LogEntry> ServiceControl::LogFor(std::string_view urlPrefix) const {
  std::vector<LogEntry> matching;
  // Comparing a prefix-length substring matches every entry whose url starts with urlPrefix, and
  // an empty prefix matches all of them. Entries are moved out of the temporary vector that Log
  // returned.
  for (LogEntry& entry : Log())
    if (std::string_view(entry.url).substr(0, urlPrefix.size()) == urlPrefix)
      matching.push_back(std::move(entry));
  return matching;
}

namespace {

// Zero or a negative count leaves the attempts argument out of the query entirely.
std::string AttemptsArgument(int attempts) {
  return attempts > 0 ? "&attempts=" + std::to_string(attempts) : std::string();
}

}  // namespace

void ServiceControl::DropAfter(std::string_view host, std::string_view path, size_t bytes,
                               int attempts) {
  Call("POST", "/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
                   "&kind=dropafter&bytes=" + std::to_string(bytes) + AttemptsArgument(attempts));
}

void ServiceControl::StallAfter(std::string_view host, std::string_view path, size_t bytes,
                                int attempts) {
  Call("POST", "/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
                   "&kind=stallafter&bytes=" + std::to_string(bytes) + AttemptsArgument(attempts));
}

void ServiceControl::ChangeAfter(std::string_view host, std::string_view path, int attempts,
                                 std::string_view newBytes) {
  // The replacement bytes travel as the request body, not in the query.
  Call("POST",
       "/control/change?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
           "&attempts=" + std::to_string(attempts),
       newBytes);
}

namespace {

// "most N\nnow M\n"
int FileConnectionCount(const std::string& text, std::string_view name) {
  // Finds "name " anywhere in the text. For "most 3\nnow 1\n", "now" sits at index 7, and atoi
  // reads from index 11, giving 1; "most" sits at 0, and atoi reads from 5, giving 3.
  const auto at = text.find(std::string(name) + " ");
  if (text.compare(0, 5, "most ") != 0 || at == std::string::npos)
    throw DriverError("unexpected file connection counts: '" + text + "'");
  return std::atoi(text.c_str() + at + name.size() + 1);
}

}  // namespace

int ServiceControl::MaxOpenFileConnections() const {
  // Each of these two methods makes its own request, so the two counts may come from different
  // moments.
  return FileConnectionCount(Call("GET", "/control/file-connections"), "most");
}

int ServiceControl::OpenFileConnections() const {
  return FileConnectionCount(Call("GET", "/control/file-connections"), "now");
}

void ServiceControl::FailWithStatusFor(std::string_view host, std::string_view path, int status,
                                       int attempts) {
  Call("POST", "/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) +
                   "&kind=status&code=" + std::to_string(status) + AttemptsArgument(attempts));
}

}  // namespace driver
