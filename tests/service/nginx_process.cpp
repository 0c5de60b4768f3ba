/*
 * Runs nginx as a child process from a configuration written into the object's own temporary
 * folder. The constructor tries up to five times; each Start picks a fresh free loopback port,
 * writes nginx.conf, spawns nginx and polls until it accepts a connection. Stop sends SIGTERM and
 * reaps the child, and it serves both the failure path and the destructor. m_pid is -1 whenever no
 * child is known to be running, which turns Stop into a no-op.
 */
#include "nginx_process.h"

#include "free_port.h"
#include "raw_http.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <stdexcept>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

const char* const kNginx = "/usr/sbin/nginx";

// A probe connection is opened and closed at once; true only when something is listening.
bool Accepts(int port) {
  const int fd = ConnectLoopback(port);
  if (fd >= 0) close(fd);
  return fd >= 0;
}

}  // namespace

NginxProcess::NginxProcess(const fs::path& root, int workerConnections) {
  if (access(kNginx, X_OK) != 0)
    throw std::runtime_error(std::string(kNginx) +
                             " is missing (tools/install-packages.sh installs nginx)");
  // The free port can be taken between choosing it and nginx binding it, so each retry picks
  // another port.
  for (int attempt = 0; attempt < 5; ++attempt)
    if (Start(root, workerConnections)) return;
  throw std::runtime_error("nginx did not start; see " + (m_dir.Path() / "error.log").string());
}

NginxProcess::~NginxProcess() { Stop(); }

bool NginxProcess::Start(const fs::path& root, int workerConnections) {
  m_port = FreeLoopbackPort();
  const auto dir = m_dir.Path();
  fs::create_directories(dir / "temp");
  {
    std::ofstream config(dir / "nginx.conf", std::ios::trunc);
    // master_process off: one process, so its memory is all in one place
    // and, run as root, it reads the files as the tests wrote them.
    config << "daemon off;\nmaster_process off;\nworker_processes 1;\n"
           << "pid " << (dir / "nginx.pid").string() << ";\n"
           << "error_log " << (dir / "error.log").string() << " error;\n"
           << "events { worker_connections " << workerConnections << "; }\n"
           << "http {\n"
           << "  access_log off;\n"
           << "  types { audio/mpeg mp3; }\n"
           << "  default_type application/octet-stream;\n";
    // Every temporary path points into the object's folder, so nginx writes nothing into system
    // folders.
    for (const char* kind : {"client_body", "proxy", "fastcgi", "uwsgi", "scgi"})
      config << "  " << kind << "_temp_path " << (dir / "temp" / kind).string() << ";\n";
    config << "  server {\n"
           << "    listen 127.0.0.1:" << m_port << ";\n"
           << "    root " << root.string() << ";\n"
           << "  }\n}\n";
  }
  // The prefix ends in a slash; -e sends startup errors to the same error.log the constructor's
  // message points at.
  m_pid = SpawnProcess({kNginx, "-p", dir.string() + "/", "-c", (dir / "nginx.conf").string(), "-e",
                        (dir / "error.log").string()});
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    if (Accepts(m_port)) return true;
    int status = 0;
    // nginx has exited and is reaped here; m_pid becomes -1 so Stop never signals that pid.
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      m_pid = -1;
      return false;
    }
    // Polls every 5 ms for at most 10 seconds.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // On timeout nginx may still be running, so it is stopped before failure is reported.
  Stop();
  return false;
}

void NginxProcess::Stop() {
  if (m_pid <= 0) return;
  kill(m_pid, SIGTERM);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
}
