#pragma once

#include "service_process.h"

#include <filesystem>
#include <string>

#include <sys/types.h>

// nginx serving a folder as static files on a free loopback port, as the
// floor the service is compared and measured against. It runs in the
// foreground as one process, with its configuration, pid file, logs and
// temporary folders in a folder of its own, never the system's; it is
// stopped by its process id when the object goes.
class NginxProcess {
 public:
  // Throws when nginx is not installed (the test command installs it) or
  // does not start listening.
  explicit NginxProcess(const std::filesystem::path& root, int workerConnections = 1024);
  ~NginxProcess();
  NginxProcess(const NginxProcess&) = delete;
  NginxProcess& operator=(const NginxProcess&) = delete;

  int Port() const { return m_port; }
  pid_t Pid() const { return m_pid; }

 private:
  // One try on one port: false when nginx exited (the port was taken
  // meanwhile), true once it accepts connections.
  bool Start(const std::filesystem::path& root, int workerConnections);
  void Stop();

  TempDir m_dir;
  pid_t m_pid = -1;
  int m_port = 0;
};
