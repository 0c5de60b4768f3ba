/*
 * Runs a private nginx under Wine for tests, plus a TCP relay that forwards loopback connections
 * to it while cutting or stalling chosen ones. nginx keeps its configuration, pid file, logs and
 * served files in a fresh Linux folder, which the code reaches through Wine's Z: drive.
 * NginxServer's constructor picks a free port, writes nginx.conf, launches nginx and waits until
 * the port accepts. PutFile and Log then work on files in that folder, and the destructor stops
 * nginx and deletes the folder. FaultyRelay's constructor binds a listener and starts an accept
 * thread, which starts one Pass thread per connection. mutex_ guards the lists of open sockets and
 * threads that the destructor shuts down and joins.
 */
#include "peer_file_server.h"

#include "driver/app_process.h"
#include "driver/network.h"
#include "driver/wait.h"

#include <ws2tcpip.h>

#include <fstream>
#include <sstream>

namespace peer {
namespace {

constexpr const char* kNginx = "/usr/sbin/nginx";

// Linux path to the same place as Wine sees it, through its Z: drive.
std::string OnDriveZ(const std::string& linuxPath) {
  // Example: "/tmp/x" becomes "Z:\tmp\x".
  std::string path = "Z:" + linuxPath;
  for (char& c : path)
    if (c == '/') c = '\\';
  return path;
}

// Binding to port 0 lets the system choose a free port, which getsockname reads back. The socket
// is closed before returning, so nginx binds the port afterwards.
int FreeLoopbackPort() {
  driver::EnsureWinsock();
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0)
    port = ntohs(address.sin_port);
  closesocket(s);
  if (!port) throw driver::DriverError("no free loopback port");
  return port;
}

// A successful connect means something listens on the port; the constructor uses this as nginx's
// readiness probe.
bool Accepts(int port) {
  SOCKET s = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(port));
  const bool connected = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  closesocket(s);
  return connected;
}

// Gives the empty text when the file cannot be opened, since nothing is streamed into text.
std::string ReadAll(const std::string& windowsPath) {
  std::ifstream in(windowsPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Every separator starts a new part, so "a|b|" gives "a", "b", "" and the empty text gives one
// empty part. The trailing newline of the access log thus yields a last empty line, which fails
// Log's four-field check.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end - start));
    // When find returns npos, end - start wraps around and substr takes the rest of the text.
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Contents go first because RemoveDirectoryA removes only an empty directory; failures along the
// way are ignored.
void RemoveTree(const std::string& windowsPath) {
  WIN32_FIND_DATAA entry{};
  HANDLE listing = FindFirstFileA((windowsPath + "\\*").c_str(), &entry);
  if (listing != INVALID_HANDLE_VALUE) {
    do {
      const std::string name = entry.cFileName;
      if (name == "." || name == "..") continue;
      const std::string path = windowsPath + "\\" + name;
      if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        RemoveTree(path);
      else
        DeleteFileA(path.c_str());
    } while (FindNextFileA(listing, &entry));
    FindClose(listing);
  }
  RemoveDirectoryA(windowsPath.c_str());
}

}  // namespace

NginxServer::NginxServer() {
  if (GetFileAttributesA(OnDriveZ(kNginx).c_str()) == INVALID_FILE_ATTRIBUTES)
    throw driver::DriverError("nginx is not installed (tools/install-packages.sh installs it)");
  // Process id plus tick count keep concurrent or repeated runs in separate folders.
  folder_ = "/tmp/tunevolt-peer-" + std::to_string(GetCurrentProcessId()) + "-" +
            std::to_string(GetTickCount());
  for (const char* sub : {"", "/files", "/temp"})
    CreateDirectoryA(OnDriveZ(folder_ + sub).c_str(), nullptr);
  // The port is chosen before the configuration is written, because the listen directive embeds
  // it.
  port_ = FreeLoopbackPort();

  // One process, no workers to switch users for, everything in the folder.
  std::ofstream(WindowsPath("nginx.conf"), std::ios::binary)
      << "daemon on;\nmaster_process off;\npid " << folder_ << "/nginx.pid;\n"
      << "error_log " << folder_ << "/error.log;\n"
      << "events { worker_connections 64; }\n"
      << "http {\n"
      << "  log_format peer '$uri|$http_range|$http_if_range|$status';\n"
      << "  access_log " << folder_ << "/access.log peer;\n"
      << "  client_body_temp_path " << folder_ << "/temp;\n"
      << "  proxy_temp_path " << folder_ << "/temp;\n"
      << "  fastcgi_temp_path " << folder_ << "/temp;\n"
      << "  uwsgi_temp_path " << folder_ << "/temp;\n"
      << "  scgi_temp_path " << folder_ << "/temp;\n"
      << "  server {\n"
      << "    listen 127.0.0.1:" << port_ << ";\n"
      << "    root " << folder_ << "/files;\n"
      << "  }\n"
      << "}\n";
  RunNginx("");
  // RunNginx gives nothing to wait on, so readiness is judged by the port accepting; on timeout
  // the error log goes into the exception text.
  if (!driver::WaitFor([&] { return Accepts(port_); }, "nginx to listen"))
    throw driver::DriverError("nginx did not come up: " + ReadAll(WindowsPath("error.log")));
}

NginxServer::~NginxServer() {
  // nginx signals the process its pid file names, and removes the file as
  // it ends.
  RunNginx("-s stop");
  (void)driver::WaitFor(
      [&] {
        return GetFileAttributesA(WindowsPath("nginx.pid").c_str()) == INVALID_FILE_ATTRIBUTES;
      },
      "nginx to stop");
  // Runs whether or not the wait above saw the pid file go.
  RemoveTree(OnDriveZ(folder_));
}

std::string NginxServer::WindowsPath(const std::string& name) const {
  return OnDriveZ(folder_ + "/" + name);
}

void NginxServer::RunNginx(const std::string& arguments) const {
  // -p makes the folder nginx's prefix, and -e sends errors logged before the configuration is
  // read to the folder's log. The arguments come last and are "" for a start.
  std::string command = OnDriveZ(kNginx) + " -p " + folder_ + "/ -c " + folder_ +
                        "/nginx.conf -e " + folder_ + "/error.log " + arguments;
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // A Linux program started from Wine gives no process handle to wait on;
  // the callers wait for what it does instead.
  if (!CreateProcessA(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process))
    throw driver::DriverError("cannot start nginx");
  // Closed at once, since no caller waits on them.
  if (process.hProcess) CloseHandle(process.hProcess);
  if (process.hThread) CloseHandle(process.hThread);
}

void NginxServer::PutFile(const std::string& name, const std::string& bytes) const {
  // Written aside and moved in, so nginx never serves half a file.
  const std::string target = WindowsPath("files/" + name);
  const std::string aside = target + ".new";
  std::ofstream(aside, std::ios::binary) << bytes;
  if (!MoveFileExA(aside.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING))
    throw driver::DriverError("cannot put " + name);
  // nginx's ETag is the time and the length: a change within the same
  // second and length must still show.
  HANDLE file = CreateFileA(target.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, 0, nullptr);
  if (file != INVALID_HANDLE_VALUE) {
    // step is shared by every server in the process and grows with each call, so each put sets the
    // modification time to now plus step seconds. Example: a third call sets now+3s, later than
    // the second call's now+2s even within the same second.
    static LONGLONG step = 0;
    FILETIME now{};
    GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER time{{now.dwLowDateTime, now.dwHighDateTime}};
    time.QuadPart += static_cast<ULONGLONG>(++step) * 10'000'000;  // whole seconds apart
    const FILETIME written{time.LowPart, time.HighPart};
    SetFileTime(file, nullptr, nullptr, &written);
    CloseHandle(file);
  }
}

std::vector<LogEntry> NginxServer::Log() const {
  std::vector<LogEntry> entries;
  // Each line follows the peer format: uri|range|if_range|status.
  for (const std::string& line : Split(ReadAll(WindowsPath("access.log")), '\n')) {
    const std::vector<std::string> fields = Split(line, '|');
    // Drops the empty last line, and any line where a field itself held a '|'.
    if (fields.size() != 4) continue;
    // nginx writes "-" for a header that was not sent, and a quote as \x22.
    const auto dash = [](std::string value) {
      if (value == "-") return std::string();
      for (std::size_t at; (at = value.find("\\x22")) != std::string::npos;)
        value.replace(at, 4, "\"");
      return value;
    };
    // atoi gives 0 for a status that is not a number.
    entries.push_back({fields[0], dash(fields[1]), dash(fields[2]), std::atoi(fields[3].c_str())});
  }
  return entries;
}

FaultyRelay::FaultyRelay(int targetPort, std::map<int, ConnectionFault> faults,
                         std::function<void(int)> onConnection)
    : targetPort_(targetPort), faults_(std::move(faults)), onConnection_(std::move(onConnection)) {
  driver::EnsureWinsock();
  listener_ = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  int length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    closesocket(listener_);
    throw driver::DriverError("cannot listen for the relay");
  }
  port_ = ntohs(address.sin_port);
  acceptor_ = std::thread([this] { Accept(); });
}

// stopping_ is set before the listener closes, so the accept thread either fails in accept or sees
// the flag under the lock; either way it starts no new Pass thread. The shutdowns under the lock
// wake Pass threads blocked in select or recv. Sockets are closed only after every thread has
// joined.
FaultyRelay::~FaultyRelay() {
  stopping_ = true;
  closesocket(listener_);
  acceptor_.join();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    for (SOCKET s : open_) shutdown(s, SD_BOTH);
  }
  for (std::thread& thread : threads_) thread.join();
  for (SOCKET s : open_) closesocket(s);
}

void FaultyRelay::Accept() {
  for (;;) {
    SOCKET client = accept(listener_, nullptr, nullptr);
    if (client == INVALID_SOCKET) return;
    // Numbered from 0 in accept order, matching the keys of faults_. The count grows even for a
    // connection refused while stopping.
    const int connection = connections_++;
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) {
      closesocket(client);
      return;
    }
    open_.push_back(client);
    threads_.emplace_back([this, client, connection] { Pass(client, connection); });
  }
}

// onConnection runs on this connection's own thread, before the target is dialed.
void FaultyRelay::Pass(SOCKET client, int connection) {
  if (onConnection_) onConnection_(connection);
  SOCKET server = socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Registered so that the destructor can shut it down.
    open_.push_back(server);
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  address.sin_port = htons(static_cast<u_short>(targetPort_));
  // If the target refuses, the client is shut down and nothing is relayed.
  if (connect(server, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
    shutdown(client, SD_BOTH);
    return;
  }
  const auto fault = faults_.find(connection);
  std::size_t answered = 0;
  bool stalled = false;
  std::vector<char> buffer(64 * 1024);
  for (;;) {
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(client, &readable);
    if (!stalled) FD_SET(server, &readable);
    // No timeout: the loop ends on an error, or when a shutdown makes a socket readable with recv
    // returning 0 or less. Winsock ignores select's first argument.
    if (select(0, &readable, nullptr, nullptr, nullptr) <= 0) break;
    if (FD_ISSET(client, &readable)) {
      const int got = recv(client, buffer.data(), static_cast<int>(buffer.size()), 0);
      // The client went: so does the connection, stalled or not.
      if (got <= 0 || stalled) break;
      if (send(server, buffer.data(), got, 0) != got) break;
    }
    if (!stalled && FD_ISSET(server, &readable)) {
      int got = recv(server, buffer.data(), static_cast<int>(buffer.size()), 0);
      if (got <= 0) break;
      bool spoil = false;
      // Example: with afterBytes 100, answered 60 and got 70, 130 >= 100, so only 40 bytes go out,
      // answered becomes 100, and the connection is then cut or stalled. With afterBytes 0, the
      // first chunk sends nothing.
      if (fault != faults_.end() && answered + got >= fault->second.afterBytes) {
        got = static_cast<int>(fault->second.afterBytes - answered);
        spoil = true;
      }
      if (got > 0 && send(client, buffer.data(), got, 0) != got) break;
      answered += got;
      if (spoil) {
        if (!fault->second.stall) break;
        // While stalled, the server socket is no longer watched and its bytes stay unread. The
        // client is still watched, so its leaving still ends the connection.
        stalled = true;
      }
    }
  }
  // Shut down but not closed; the destructor closes every socket in open_.
  shutdown(client, SD_BOTH);
  shutdown(server, SD_BOTH);
}

}  // namespace peer
