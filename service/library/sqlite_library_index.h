#pragma once

#include "library_index.h"
#include "sqlite_handles.h"

#include <mutex>

// The embedded store: one SQLite file, searched through its FTS5 table.
// One connection serves every worker, one call at a time; an update holds
// it until it is committed or dropped, so searches wait for a rescan.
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
  std::string m_path;
  std::mutex m_mutex;
  Database m_db;
};
