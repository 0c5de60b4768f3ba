#include "library_index.h"

#include "pg_library_index.h"
#include "sqlite_library_index.h"

bool IsPostgresUri(std::string_view database) {
  return database.starts_with("postgresql://") || database.starts_with("postgres://");
}

std::unique_ptr<LibraryIndex> OpenLibraryIndex(const std::string& database) {
  if (IsPostgresUri(database)) return std::make_unique<PgLibraryIndex>(database);
  return std::make_unique<SqliteLibraryIndex>(database);
}
