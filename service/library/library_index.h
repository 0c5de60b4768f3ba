#pragma once

#include "track_store.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One pass of the indexer over the folder, all or nothing: readers see the
// index as it was until Commit(), and an update dropped without it leaves
// the index as it was.
class IndexUpdate {
 public:
  virtual ~IndexUpdate() = default;
  virtual std::map<std::string, FileStamp> Stamps() = 0;
  // Adds the track, or replaces the one with the same path.
  virtual void Put(const Track& track) = 0;
  virtual void Remove(const std::string& path) = 0;
  virtual void Commit() = 0;
};

// Where the tracks, invitations and feedback are kept, and the full-text
// search over the tracks. Every call may come from any of the server's
// workers at once; each implementation does its own locking.
class LibraryIndex {
 public:
  virtual ~LibraryIndex() = default;

  // For the service's output: never the password of a connection URI.
  virtual std::string Describe() const = 0;

  virtual std::unique_ptr<IndexUpdate> BeginUpdate() = 0;

  // The tracks that have every word of `query` (UTF-8, as typed: blanks
  // part words, the last word is also a prefix, search syntax means
  // nothing), best first: a word in the title weighs most, then artist,
  // then album, then the file name; equal scores in path order.
  virtual std::vector<Track> Search(std::string_view query, int limit) = 0;
  virtual std::optional<Track> Find(const std::string& path) = 0;

  virtual void AddInvitation(const std::string& name, const std::array<std::string, 4>& emails) = 0;
  virtual void AddFeedback(const std::string& text) = 0;
};

// A "postgresql://" or "postgres://" URI (libpq's own form) opens the
// tables in that PostgreSQL database; anything else names an SQLite file,
// made when missing. Either way the tables are made on first use and the
// store is checked for writing, so a read-only store fails here, at start.
// Throws with the database and the reason.
std::unique_ptr<LibraryIndex> OpenLibraryIndex(const std::string& database);

bool IsPostgresUri(std::string_view database);
