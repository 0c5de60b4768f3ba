#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <sys/types.h>

// A temporary folder, removed with everything in it.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

// The real tunevolt-service binary on a free loopback port; ended with
// SIGTERM when the object goes, unless stop() already did.
class ServiceProcess {
 public:
  explicit ServiceProcess(const std::vector<std::string>& extra_args);
  ~ServiceProcess();
  ServiceProcess(const ServiceProcess&) = delete;
  ServiceProcess& operator=(const ServiceProcess&) = delete;

  int port() const { return port_; }
  const std::filesystem::path& dir() const { return dir_.path(); }

  // Sends the signal, waits, and returns the raw wait status.
  int stop(int signal);

 private:
  TempDir dir_;
  pid_t pid_ = -1;
  int port_ = 0;
};
