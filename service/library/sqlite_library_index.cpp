#include "sqlite_library_index.h"

#include "community_store.h"
#include "fts_query.h"
#include "library_schema.h"

#include <stdexcept>

namespace {

// A database that cannot be written would only show at the first
// feedback, as an error nobody reads; this shows it at start.
void CheckWritable(Database& db, const std::string& path) {
  try {
    if (sqlite3_db_readonly(db.Get(), "main") == 1) throw SqliteError("the file is read-only");
    db.Execute(
        "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS write_check (x); DROP TABLE "
        "write_check; COMMIT");
  } catch (const SqliteError& error) {
    sqlite3_exec(db.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw std::runtime_error("cannot write database " + path + ": " + error.what());
  }
}

class SqliteUpdate : public IndexUpdate {
 public:
  SqliteUpdate(std::mutex& mutex, Database& db) : m_lock(mutex), m_transaction(db), m_store(db) {}

  std::map<std::string, FileStamp> Stamps() override { return m_store.Stamps(); }
  void Put(const Track& track) override { m_store.Put(track); }
  void Remove(const std::string& path) override { m_store.Remove(path); }
  void Commit() override { m_transaction.Commit(); }

 private:
  std::unique_lock<std::mutex> m_lock;  // first in, last out: held over the transaction
  Transaction m_transaction;
  TrackStore m_store;
};

// Searches read many pages of the full-text index: mapped, the pages are
// not copied into each reader's own cache first.
std::unique_ptr<Database> OpenReader(const std::string& path) {
  auto db = std::make_unique<Database>(path);
  db->Execute("PRAGMA mmap_size = 4294967296");
  return db;
}

}  // namespace

// SQLite counts every allocation under one process-wide lock unless told
// not to, and with searches on several threads that lock is what they
// wait on. Only possible before SQLite's first use; later it changes
// nothing (in the tests, which open databases of their own).
SqliteLibraryIndex::ProcessSettings::ProcessSettings() {
  static const bool kDone = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)kDone;
}

SqliteLibraryIndex::SqliteLibraryIndex(const std::string& path)
    : m_path(path),
      m_db(path),
      m_readers(
          kMaxReaders, [this] { return OpenReader(m_path); },
          [](const Database&) { return true; }) {
  CheckWritable(m_db, path);
  PrepareLibrarySchema(m_db);
}

std::string SqliteLibraryIndex::Describe() const { return "SQLite file " + m_path; }

std::unique_ptr<IndexUpdate> SqliteLibraryIndex::BeginUpdate() {
  return std::make_unique<SqliteUpdate>(m_mutex, m_db);
}

std::vector<Track> SqliteLibraryIndex::Search(std::string_view query, int limit) {
  const auto expression = FtsMatchExpression(query);
  const auto db = m_readers.Borrow();
  return TrackStore(*db).Search(expression, limit);
}

std::optional<Track> SqliteLibraryIndex::Find(const std::string& path) {
  const auto db = m_readers.Borrow();
  return TrackStore(*db).Find(path);
}

void SqliteLibraryIndex::AddInvitation(const std::string& name,
                                       const std::array<std::string, 4>& emails) {
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddInvitation(name, emails);
}

void SqliteLibraryIndex::AddFeedback(const std::string& text) {
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddFeedback(text);
}
