#pragma once

#include "free_port.h"
#include "service_process.h"

#include <string>
#include <vector>

#include <sys/types.h>

// Runs a program and waits for it; as the unprivileged user `nobody` when
// asUnprivileged. Throws with its output when it fails.
void RunProgram(const std::vector<std::string>& args, bool asUnprivileged,
                const std::filesystem::path& output);

// Starts a program in the background, its output to a file; as `nobody`
// when asUnprivileged. Returns its process id.
pid_t StartProgram(const std::vector<std::string>& args, bool asUnprivileged,
                   const std::filesystem::path& output);

// A throwaway PostgreSQL cluster: made with initdb in a temporary folder,
// listening on a free loopback port (and a socket in that folder only),
// stopped by its process id when the object goes. PostgreSQL refuses to
// run as root, so a test running as root runs it as `nobody`, in a folder
// that user owns. Throws when PostgreSQL is not installed: a test that
// needs it fails rather than passing without it.
class PgCluster {
 public:
  PgCluster();
  ~PgCluster();
  PgCluster(const PgCluster&) = delete;
  PgCluster& operator=(const PgCluster&) = delete;

  int Port() const { return m_port; }
  // Stops the server (a fast shutdown, ending open sessions) and starts it
  // again on the same port and data.
  void Stop();
  void Start();
  std::string Uri(const std::string& database = "postgres") const;
  // A new, empty database of the cluster; its URI.
  std::string NewDatabase();

 private:
  TempDir m_dir;
  bool m_unprivileged;
  pid_t m_pid = -1;
  int m_port = 0;
  int m_databases = 0;
};
