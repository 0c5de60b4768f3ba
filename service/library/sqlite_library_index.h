#pragma once

#include "connection_pool.h"
#include "library_index.h"
#include "sqlite_handles.h"

#include <mutex>

// The embedded store: one SQLite file, searched through its FTS5 table.
// Writes (an update, invitations, feedback) go through one connection, one
// at a time; searches run side by side on connections of their own, and
// go on during an update, seeing the index as it was until the update is
// committed (the file is in WAL mode).
class SqliteLibraryIndex : public LibraryIndex {
 public:
  explicit SqliteLibraryIndex(const std::string& path);

  std::string Describe() const override;
  std::unique_ptr<IndexUpdate> BeginUpdate() override;
  std::vector<Track> Search(std::string_view query, int limit) override;
  std::optional<Track> Find(const std::string& path) override;
  void AddInvitation(const std::string& name, const std::array<std::string, 4>& emails) override;
  void AddFeedback(const std::string& text) override;

 private:
  // Enough readers for the cores of a small machine and then some.
  static constexpr std::size_t kMaxReaders = 8;

  // SQLite's process-wide settings, made before the first connection.
  struct ProcessSettings {
    ProcessSettings();
  } m_processSettings;
  std::string m_path;
  std::mutex m_mutex;  // over m_db
  Database m_db;
  ConnectionPool<Database> m_readers;
};
