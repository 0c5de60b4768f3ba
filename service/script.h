#pragma once

#include "fault.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// A file a test put on a file host. Each SetFile makes a new version with
// an ETag of its own, so a client resuming an older version can tell.
struct ScriptedFile {
  std::string bytes;
  std::string etag;
  std::time_t modified = 0;
};

// What tests have told the service to answer. Handlers run on httplib's
// thread pool, so every access goes through the mutex.
class Script {
 public:
  static const std::string kDefaultSearchBody;
  static const std::string kDefaultVersion;

  std::string SearchBody() const;
  void SetSearchBody(std::string body);
  // Only what a test set: a library answers searches when nothing is.
  std::optional<std::string> ScriptedSearchBody() const;
  // How long a search waits before its scripted answer goes out: a slow
  // service, for tests of a window that must live on meanwhile.
  void SetSearchDelay(std::chrono::milliseconds delay);
  // Waits out that delay; a reset ends the wait early, so a test's slow
  // answer never holds up the next test.
  void WaitSearchDelay() const;

  std::string Version() const;
  void SetVersion(std::string text);

  // The host may carry a ":80" port and any letter case; path is the path
  // as it appears on the wire, without the query.
  void SetFault(std::string_view host, std::string path, Fault fault);
  // The fault a request meets. A GET is an attempt: it uses up one of a
  // fault limited to so many attempts, and the last one removes it.
  std::optional<Fault> FaultFor(const std::string& authority, const std::string& path,
                                bool attempt = false);

  // A file a file host serves: the exact bytes, under the host and the
  // path as it appears on the wire, as for faults. A change scripted for
  // the path before is forgotten.
  void SetFile(std::string_view host, std::string path, std::string bytes);
  // The version a request is answered with. A GET is an attempt: it counts
  // towards a scripted change, which happens once this answer has its version.
  std::shared_ptr<const ScriptedFile> FileFor(const std::string& authority, const std::string& path,
                                              bool attempt = false);
  // After the next `attempts` GETs of the file (at once for 0), it becomes
  // a new version: newBytes, or when none are given, bytes of the same
  // size that all differ from the old ones. False when no file is there.
  bool ChangeFile(std::string_view host, std::string path, int attempts,
                  std::optional<std::string> newBytes);

  void Reset();

 private:
  mutable std::mutex m_mutex;
  std::optional<std::string> m_searchBody;
  std::chrono::milliseconds m_searchDelay{0};
  unsigned m_resets = 0;
  mutable std::condition_variable m_resetDone;
  std::string m_version = kDefaultVersion;
  std::map<std::pair<std::string, std::string>, Fault> m_faults;
  struct Change {
    int attemptsLeft = 0;
    std::string bytes;
  };
  using Key = std::pair<std::string, std::string>;

  // A new version of the file at key, with validators of its own; under the lock.
  void PutVersion(const Key& key, std::string bytes);

  std::map<Key, std::shared_ptr<const ScriptedFile>> m_files;
  std::map<Key, Change> m_changes;
  std::uint64_t m_fileVersions = 0;
};
