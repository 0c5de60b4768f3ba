#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

// Owners for SQLite's connection and statement handles, and the few calls
// the library makes through them. Every failure throws SqliteError with
// SQLite's own message, so a broken database stops the service at start
// instead of answering searches with nothing.
class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class Database {
 public:
  // Creates the file when it does not exist.
  explicit Database(const std::string& path);

  sqlite3* Get() const { return m_handle.get(); }
  // For statements without parameters or results (schema, pragmas).
  void Execute(const char* sql);

 private:
  struct Close {
    void operator()(sqlite3* db) const { sqlite3_close(db); }
  };
  std::unique_ptr<sqlite3, Close> m_handle;
};

class Statement {
 public:
  Statement(const Database& db, std::string_view sql);

  // Parameters count from 1, as in SQLite.
  Statement& Bind(int index, std::string_view text);
  Statement& Bind(int index, std::int64_t value);

  // True while a row is there to read; false once the statement is done.
  bool Step();
  // Runs a statement that returns no rows.
  void Run();
  // Makes the statement ready for new parameters.
  void Reset();

  std::string Text(int column) const;
  std::int64_t Integer(int column) const;

 private:
  struct Finalize {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
  };
  sqlite3* m_db;
  std::unique_ptr<sqlite3_stmt, Finalize> m_handle;
};

// Rolls back unless Commit() was reached, so an exception halfway through an
// update leaves the database as it was.
class Transaction {
 public:
  explicit Transaction(Database& db);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void Commit();

 private:
  Database& m_db;
  bool m_done = false;
};
