#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

// A file's bytes, all of them; empty when it cannot be read.
std::string FileContents(const std::filesystem::path& file);

// The resident memory of a running process, in KiB; -1 when unknown.
long ResidentKib(pid_t pid);

// Starts args[0] (a full path) with the arguments after it; returns its
// process id. Throws when it cannot fork.
pid_t SpawnProcess(std::vector<std::string> args);

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

// The real tunevolt-service binary on a free loopback port; ended with
// SIGTERM when the object goes, unless Stop() already did.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::vector<std::string>& extraArgs);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int Port() const { return m_port; }
  pid_t Pid() const { return m_pid; }
  const std::filesystem::path& Dir() const { return m_dir.Path(); }

  // Sends the signal, waits, and returns the raw wait status.
  int Stop(int signal);

 private:
  TempDir m_dir;
  pid_t m_pid = -1;
  int m_port = 0;
};
