/*
 * Sets up an SQLite library database. It switches the file to write-ahead logging and reads the
 * schema version kept in user_version. All tables and triggers are created in one transaction, and
 * only when that version is 0. A file already at the current version is left as it is, and any
 * other version stops the service with an error.
 */
#include "library_schema.h"

namespace {

// Any non-zero stored value other than this one is refused, so a file stamped with a different
// value fails to open.
constexpr int kSchemaVersion = 1;

// The full-text table indexes the columns of tracks (external content), and
// the triggers keep it in step with every change to them. remove_diacritics
// lets "Cafe" find "Café"; unicode61 folds case for all of Unicode.
constexpr const char* kSchema = R"sql(
CREATE TABLE tracks (
    id       INTEGER PRIMARY KEY,
    path     TEXT NOT NULL UNIQUE,  -- below the library folder, bytes as on disk
    size     INTEGER NOT NULL,
    modified INTEGER NOT NULL,      -- nanoseconds; a change means the tags are read again
    date     TEXT NOT NULL,         -- YYYY-MM-DD, UTC
    title    TEXT NOT NULL,
    album    TEXT NOT NULL,
    artist   TEXT NOT NULL,
    name     TEXT NOT NULL,         -- file name without extension, UTF-8
    year     INTEGER NOT NULL,
    seconds  INTEGER NOT NULL,
    bitrate  INTEGER NOT NULL
);
CREATE VIRTUAL TABLE tracks_text USING fts5(
    title, album, artist, name,
    content = 'tracks', content_rowid = 'id',
    tokenize = 'unicode61 remove_diacritics 2'
);
CREATE TRIGGER tracks_inserted AFTER INSERT ON tracks BEGIN
    INSERT INTO tracks_text (rowid, title, album, artist, name)
    VALUES (new.id, new.title, new.album, new.artist, new.name);
END;
CREATE TRIGGER tracks_deleted AFTER DELETE ON tracks BEGIN
    INSERT INTO tracks_text (tracks_text, rowid, title, album, artist, name)
    VALUES ('delete', old.id, old.title, old.album, old.artist, old.name);
END;
CREATE TRIGGER tracks_updated AFTER UPDATE ON tracks BEGIN
    INSERT INTO tracks_text (tracks_text, rowid, title, album, artist, name)
    VALUES ('delete', old.id, old.title, old.album, old.artist, old.name);
    INSERT INTO tracks_text (rowid, title, album, artist, name)
    VALUES (new.id, new.title, new.album, new.artist, new.name);
END;

CREATE TABLE invitations (
    id       INTEGER PRIMARY KEY,
    received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
    name     TEXT NOT NULL,
    email1   TEXT NOT NULL,
    email2   TEXT NOT NULL,
    email3   TEXT NOT NULL,
    email4   TEXT NOT NULL
);
CREATE TABLE feedback (
    id       INTEGER PRIMARY KEY,
    received TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%SZ', 'now')),
    text     TEXT NOT NULL
);
)sql";

int SchemaVersion(const Database& db) {
  Statement version(db, "PRAGMA user_version");
  // A fresh file reports user_version 0, the same as when no row comes back.
  return version.Step() ? static_cast<int>(version.Integer(0)) : 0;
}

}  // namespace

void PrepareLibrarySchema(Database& db) {
  // Readers such as the sqlite3 shell may look in while the service runs.
  db.Execute("PRAGMA journal_mode = WAL");
  const int version = SchemaVersion(db);
  // Returns before any schema statement, so starting against an existing database never touches
  // its tables.
  if (version == kSchemaVersion) return;
  if (version != 0)
    throw SqliteError("the database has schema version " + std::to_string(version) +
                      ", this service knows version " + std::to_string(kSchemaVersion));
  // Creation and the version stamp are committed together, so a file never carries the current
  // version without its tables.
  Transaction transaction(db);
  db.Execute(kSchema);
  // Set last, after every table exists; the next start reads the current version and returns
  // early.
  db.Execute(("PRAGMA user_version = " + std::to_string(kSchemaVersion)).c_str());
  transaction.Commit();
}
