/*
 * Wraps SQLite's open, exec, prepare, bind, step and column calls, turning every failure into
 * SqliteError with SQLite's message. A Statement keeps the raw database pointer for error text, so
 * its Database must outlive it. Transaction starts with BEGIN IMMEDIATE and rolls back in its
 * destructor unless Commit finished.
 */
#include "sqlite_handles.h"

namespace {

[[noreturn]] void Fail(sqlite3* db, const std::string& what) {
  throw SqliteError(what + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
}

}  // namespace

Database::Database(const std::string& path) {
  sqlite3* db = nullptr;
  const int result =
      sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // SQLite hands out a handle even when opening fails; it still needs closing.
  m_handle.reset(db);
  if (result != SQLITE_OK) Fail(db, "cannot open database " + path);
  // Extended result codes make the messages that Fail reads more specific.
  sqlite3_extended_result_codes(db, 1);
  // Another process with the file open (the sqlite3 shell, a second
  // service starting) holds its lock only briefly.
  sqlite3_busy_timeout(db, 5000);
}

void Database::Execute(const char* sql) {
  char* message = nullptr;
  if (sqlite3_exec(Get(), sql, nullptr, nullptr, &message) != SQLITE_OK) {
    const std::string text = message ? message : "unknown error";
    // The message is copied before sqlite3_free releases it, since sqlite3_exec allocated it.
    sqlite3_free(message);
    throw SqliteError(text + " (in: " + sql + ")");
  }
}

Statement::Statement(const Database& db, std::string_view sql) : m_db(db.Get()) {
  sqlite3_stmt* statement = nullptr;
  // Passing the length means the SQL needs no terminating NUL; a failed prepare leaves m_handle
  // empty and throws.
  if (sqlite3_prepare_v2(m_db, sql.data(), static_cast<int>(sql.size()), &statement, nullptr) !=
      SQLITE_OK)
    Fail(m_db, "cannot prepare \"" + std::string(sql) + "\"");
  m_handle.reset(statement);
}

Statement& Statement::Bind(int index, std::string_view text) {
  // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view may end right after Bind.
  if (sqlite3_bind_text(m_handle.get(), index, text.data(), static_cast<int>(text.size()),
                        SQLITE_TRANSIENT) != SQLITE_OK)
    Fail(m_db, "cannot bind parameter " + std::to_string(index));
  return *this;
}

Statement& Statement::Bind(int index, std::int64_t value) {
  if (sqlite3_bind_int64(m_handle.get(), index, value) != SQLITE_OK)
    Fail(m_db, "cannot bind parameter " + std::to_string(index));
  return *this;
}

bool Statement::Step() {
  const int result = sqlite3_step(m_handle.get());
  if (result == SQLITE_ROW) return true;
  if (result == SQLITE_DONE) return false;
  // Any other result code throws; Fail never returns, so no value follows it.
  Fail(m_db, "statement failed");
}

void Statement::Run() {
  while (Step()) {
  }
  // Reset also clears bindings, so the same Statement can be bound and run again.
  Reset();
}

void Statement::Reset() {
  sqlite3_reset(m_handle.get());
  sqlite3_clear_bindings(m_handle.get());
}

std::string Statement::Text(int column) const {
  // Text is fetched before its byte count; a NULL column gives an empty string.
  const auto* bytes = sqlite3_column_text(m_handle.get(), column);
  const int size = sqlite3_column_bytes(m_handle.get(), column);
  return bytes ? std::string(reinterpret_cast<const char*>(bytes), static_cast<std::size_t>(size))
               : std::string();
}

std::int64_t Statement::Integer(int column) const {
  return sqlite3_column_int64(m_handle.get(), column);
}

Transaction::Transaction(Database& db) : m_db(db) { m_db.Execute("BEGIN IMMEDIATE"); }

Transaction::~Transaction() {
  // Errors here are ignored, since a destructor must not throw.
  if (!m_done) sqlite3_exec(m_db.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
}

void Transaction::Commit() {
  m_db.Execute("COMMIT");
  m_done = true;
}
