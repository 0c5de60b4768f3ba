#include "options.h"
#include "service.h"

#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

#include <pthread.h>

namespace {

// Written under a temporary name and renamed, so whoever polls for the file
// never reads half a number.
void WritePortFile(const std::string& path, int port) {
  const std::string partial = path + ".partial";
  {
    std::ofstream out(partial, std::ios::trunc);
    out << port << '\n';
    if (!out.flush()) throw std::runtime_error("cannot write " + partial);
  }
  std::filesystem::rename(partial, path);
}

sigset_t HandledSignals() {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGTERM);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGHUP);
  return signals;
}

}  // namespace

// The index command: the scan a serving instance makes at start, alone.
int UpdateIndexAndExit(const Options& options) {
  try {
    const Library library(
        LibraryOptions{options.libraryDir, options.libraryDb, {}, options.followSymlinks});
    std::cerr << "tunevolt-service: " << library.DescribeStore() << ": "
              << DescribeIndex(library.LastIndexReport(), options.libraryDir) << "\n";
  } catch (const std::exception& e) {
    std::cerr << "tunevolt-service: " << e.what() << "\n";
    return 1;
  }
  return 0;
}

int main(int argc, char** argv) {
  const auto parsed = ParseCommandLine({argv + 1, argv + argc});
  if (!parsed.options) {
    (parsed.help ? std::cout : std::cerr) << parsed.message;
    return parsed.help ? 0 : 2;
  }
  if (parsed.options->indexOnly) return UpdateIndexAndExit(*parsed.options);

  // Blocked before any thread exists, so every thread inherits the mask
  // and the signals wait for sigwait below instead of interrupting a
  // handler; stopping the server from a signal handler would not be safe.
  const sigset_t signals = HandledSignals();
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  // A client that hangs up mid-answer must not end the service.
  std::signal(SIGPIPE, SIG_IGN);

  try {
    Service service(*parsed.options);
    if (!parsed.options->portFile.empty()) WritePortFile(parsed.options->portFile, service.Port());
    if (const auto* library = service.GetLibrary()) {
      std::cerr << "tunevolt-service: " << library->DescribeStore() << ": "
                << (library->HasFolder()
                        ? DescribeIndex(library->LastIndexReport(), parsed.options->libraryDir)
                        : std::string("serving the index as the index command keeps it"))
                << (parsed.options->filesBaseUrl.empty()
                        ? std::string()
                        : ", files at " + parsed.options->filesBaseUrl)
                << "\n";
    }
    std::cerr << "tunevolt-service: listening on " << parsed.options->bindAddress << ":"
              << service.Port() << (parsed.options->control ? " (control on)" : "") << "\n";

    std::jthread server([&service] { service.Run(); });
    for (int received = 0; sigwait(&signals, &received) == 0 && received == SIGHUP;)
      service.Refresh();
    service.Stop();
  } catch (const std::exception& e) {
    std::cerr << "tunevolt-service: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
