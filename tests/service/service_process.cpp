/*
 * Test helpers that run the tunevolt-service binary as a child process and read files and process
 * memory through POSIX and /proc. ServiceProcess first builds its TempDir member, then spawns the
 * executable with port 0 and a port file inside that folder. It polls that file until the service
 * writes the port it got, and fails if the child exits first or ten seconds pass. Stop signals and
 * reaps the child. The destructor stops the child only while a pid is still held, and the TempDir
 * member is destroyed afterwards, deleting the folder.
 */
#include "service_process.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include <sys/wait.h>
#include <unistd.h>

std::string FileContents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TempDir::TempDir() {
  std::string pattern =
      (std::filesystem::temp_directory_path() / "tunevolt-service-XXXXXX").string();
  // mkdtemp replaces the trailing XXXXXX in place, so the buffer behind data() ends up holding the
  // name of the created folder.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  m_path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps remove_all from throwing out of a destructor; a failed removal
  // is silently dropped.
  std::filesystem::remove_all(m_path, ignored);
}

long ResidentKib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  return -1;
}

pid_t SpawnProcess(std::vector<std::string> args) {
  std::vector<char*> argv;
  // The pointers point into args, which lives until this function returns, so they stay valid
  // through execv in the child.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    execv(argv[0], argv.data());
    // Reached only when execv fails; _exit skips the atexit handlers and stdio buffers copied from
    // the parent, and 127 is the shell's code for a command that could not run.
    _exit(127);
  }
  return pid;
}

ServiceProcess::ServiceProcess(const std::vector<std::string>& extraArgs) {
  const auto portFile = m_dir.Path() / "port";
  // Port 0 lets the service choose a free port, which comes back through the port file.
  std::vector<std::string> args{TUNEVOLT_SERVICE_EXE, "--port", "0", "--port-file",
                                portFile.string()};
  args.insert(args.end(), extraArgs.begin(), extraArgs.end());
  m_pid = SpawnProcess(std::move(args));

  // The service writes the file only once it listens; there is nothing to
  // wait on but the file itself.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    std::ifstream in(portFile);
    // A missing or still empty file fails the extraction, and the loop tries again after a short
    // sleep.
    if (in >> m_port) return;
    int status = 0;
    if (waitpid(m_pid, &status, WNOHANG) == m_pid) {
      // waitpid has already reaped the child, so the pid is cleared before throwing.
      m_pid = -1;
      throw std::runtime_error("tunevolt-service exited before listening");
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // On timeout the child is killed and reaped before the constructor throws.
  Stop(SIGKILL);
  throw std::runtime_error("tunevolt-service did not write its port file");
}

ServiceProcess::~ServiceProcess() {
  if (m_pid > 0) Stop(SIGTERM);
}

int ServiceProcess::Stop(int signal) {
  // Callers must hold a live child in m_pid: the destructor checks for one, and the constructor
  // calls Stop only while the child is running.
  kill(m_pid, signal);
  int status = 0;
  waitpid(m_pid, &status, 0);
  m_pid = -1;
  return status;
}
