/*
 * Launches child programs with their output appended to a file, optionally switching to the
 * unprivileged account first, and builds a disposable PostgreSQL cluster on top of them. The
 * PgCluster constructor gives its temporary folder to that account when running as root, runs
 * initdb through RunProgram, then calls Start. Start launches postgres through StartProgram and
 * polls PQping until the server answers. Start and Stop share m_pid and m_port: m_pid is -1
 * whenever no server is known to run, and a nonzero m_port makes Start reuse the port. NewDatabase
 * numbers databases through m_databases and creates each one over a connection to the default
 * postgres database.
 */
#include "pg_cluster.h"

#include "pg_handles.h"

#include <chrono>
#include <csignal>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <grp.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#ifndef TUNEVOLT_PG_BINDIR
#error "the build passes TUNEVOLT_PG_BINDIR, where initdb and postgres are"
#endif

namespace fs = std::filesystem;

namespace {

bool RunningAsRoot() { return geteuid() == 0; }

// Looked up once and kept for the whole process. If no such account exists, the static stays null,
// so every call throws.
const passwd& Unprivileged() {
  static const passwd* user = getpwnam("nobody");
  if (!user) throw std::runtime_error("there is no user 'nobody' to run PostgreSQL as");
  return *user;
}

// Keeps at most the last 2000 characters of a log so an exception message stays short. For
// example, a 5000-character log yields characters 3000 to 4999.
std::string Tail(const fs::path& file) {
  const auto text = FileContents(file);
  return text.size() > 2000 ? text.substr(text.size() - 2000) : text;
}

}  // namespace

// Checks executability before forking, so a missing binary gives a readable error in the parent
// instead of exit status 127 from the child.
pid_t StartProgram(const std::vector<std::string>& args, bool asUnprivileged,
                   const fs::path& output) {
  if (access(args.front().c_str(), X_OK) != 0)
    throw std::runtime_error(args.front() + " is not installed (tools/install-packages.sh)");
  // execv needs mutable char pointers, so argv points into a local copy that lives until the child
  // has called execv.
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (auto& arg : copy) argv.push_back(arg.data());
  argv.push_back(nullptr);
  // The account is resolved in the parent, so the child only applies the ids. The zeros are never
  // applied when asUnprivileged is false.
  const uid_t uid = asUnprivileged ? Unprivileged().pw_uid : 0;
  const gid_t gid = asUnprivileged ? Unprivileged().pw_gid : 0;

  const pid_t pid = fork();
  if (pid < 0) throw std::runtime_error("fork failed");
  if (pid == 0) {
    // In the child, standard input comes from /dev/null and both stdout and stderr are appended to
    // output. Several runs, such as initdb and then postgres, therefore share one log.
    const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    const int in = open("/dev/null", O_RDONLY);
    // Exit code 126 marks a failure while setting up the child and 127 a failed execv, so the two
    // can be told apart in the status.
    if (out < 0 || in < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(out, 2) < 0) _exit(126);
    // Supplementary groups are dropped and the group is set before the user, because once setuid
    // has run the process can no longer change its group.
    if (asUnprivileged && (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0))
      _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  return pid;
}

// Any outcome other than a normal exit with status 0, including death by a signal, throws with the
// tail of the log.
void RunProgram(const std::vector<std::string>& args, bool asUnprivileged, const fs::path& output) {
  const pid_t pid = StartProgram(args, asUnprivileged, output);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
    throw std::runtime_error(args.front() + " failed: " + Tail(output));
}

// m_unprivileged is fixed once, from the effective uid at construction; m_dir is already built
// here because it is declared first.
PgCluster::PgCluster() : m_unprivileged(RunningAsRoot()) {
  if (m_unprivileged &&
      chown(m_dir.Path().c_str(), Unprivileged().pw_uid, Unprivileged().pw_gid) != 0)
    throw std::runtime_error("cannot hand " + m_dir.Path().string() + " to nobody");
  // Sorting stays bytewise (C), but character classes follow Unicode, so the
  // full-text search folds the case of every script, as a UTF-8 database
  // for real users must.
  RunProgram({std::string(TUNEVOLT_PG_BINDIR) + "/initdb", "-D", (m_dir.Path() / "data").string(),
              "-U", "tunevolt", "--auth=trust", "--lc-collate=C", "--lc-ctype=C.UTF-8", "-E",
              "UTF8", "--no-sync", "--no-instructions"},
             m_unprivileged, m_dir.Path() / "postgres.log");
  // If Start throws, the constructor throws too, but by then Start has already reaped or killed
  // every postgres it launched.
  Start();
}

void PgCluster::Start() {
  const auto log = m_dir.Path() / "postgres.log";
  // The port is free when asked, and taken by postgres a moment later;
  // another process may take it in between, so a few tries. A restart
  // keeps its port.
  const bool restart = m_port != 0;
  // Loops until a server answers or three tries are used up. On a restart every try reuses m_port,
  // so only a freshly chosen port gets a new value per try.
  for (int attempt = 0; attempt < 3 && m_pid < 0; ++attempt) {
    if (!restart) m_port = FreeLoopbackPort();
    const pid_t pid =
        StartProgram({std::string(TUNEVOLT_PG_BINDIR) + "/postgres", "-D",
                      (m_dir.Path() / "data").string(), "-p", std::to_string(m_port), "-k",
                      m_dir.Path().string(), "-c", "listen_addresses=127.0.0.1", "-c", "fsync=off",
                      "-c", "synchronous_commit=off", "-c", "full_page_writes=off"},
                     m_unprivileged, log);
    // Each try waits up to 30 seconds, polling every 20 ms. It ends early when the child has
    // already exited, for example when postgres could not bind the port.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (std::chrono::steady_clock::now() < deadline) {
      // PQping only asks whether the server accepts connections; it neither logs in nor needs the
      // database to exist.
      if (PQping(Uri().c_str()) == PQPING_OK) {
        m_pid = pid;
        break;
      }
      int status = 0;
      // WNOHANG reaps a postgres that died during startup, so the try ends at once instead of
      // waiting out the deadline.
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Signal 0 only tests whether the process still exists. A child already reaped above fails
    // this test and is not killed.
    if (m_pid < 0 && kill(pid, 0) == 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
  if (m_pid < 0) throw std::runtime_error("postgres did not start: " + Tail(log));
}

// m_pid <= 0 covers both a server never started and one already stopped, so Stop can run by hand
// and again from the destructor.
void PgCluster::Stop() {
  if (m_pid <= 0) return;
  // SIGINT: the fast shutdown, which ends the sessions still open.
  kill(m_pid, SIGINT);
  // Reaping the child here means the process has ended before Start can run again on the same port
  // and data.
  waitpid(m_pid, nullptr, 0);
  // m_port keeps its value, so the next Start restarts on the same port.
  m_pid = -1;
}

PgCluster::~PgCluster() { Stop(); }

std::string PgCluster::Uri(const std::string& database) const {
  return "postgresql://tunevolt@127.0.0.1:" + std::to_string(m_port) + "/" + database;
}

std::string PgCluster::NewDatabase() {
  // Names run library1, library2, ... in call order, so one cluster never repeats a name. Each
  // name is lowercase letters and digits, so it needs no quoting as an SQL identifier.
  const auto name = "library" + std::to_string(++m_databases);
  PgConnection(Uri()).Execute(("CREATE DATABASE " + name).c_str());
  return Uri(name);
}
