#include "service_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tunevolt-service-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& extra_args) {
  const auto port_file = dir_.path() / "port";
  std::vector<std::string> args{TUNEVOLT_SERVICE_EXE, "--port", "0", "--port-file",
                                port_file.string()};
  args.insert(args.end(), extra_args.begin(), extra_args.end());
  std::vector<char*> argv;
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    execv(argv[0], argv.data());
    _exit(127);
  }

  // The service writes the file only once it listens; there is nothing to
  // wait on but the file itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(port_file);
    if (in >> port_) return;
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      pid_ = -1;
      throw std::runtime_error("tunevolt-service exited before listening");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  stop(SIGKILL);
  throw std::runtime_error("tunevolt-service did not write its port file");
}

ServiceProcess::~ServiceProcess() {
  if (pid_ > 0) stop(SIGTERM);
}

int ServiceProcess::stop(int signal) {
  kill(pid_, signal);
  int status = 0;
  waitpid(pid_, &status, 0);
  pid_ = -1;
  return status;
}
