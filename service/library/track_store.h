#pragma once

#include "sqlite_handles.h"
#include "tag_reader.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// A file as the index knows it.
struct Track {
  std::string path;  // below the library folder, '/'-separated
  std::int64_t size = 0;
  std::int64_t modified = 0;
  std::string date;  // YYYY-MM-DD
  std::string name;  // file name without extension
  TrackTags tags;
};

// What the index needs to tell whether a file changed since it was read.
struct FileStamp {
  std::int64_t size = 0;
  std::int64_t modified = 0;
  bool operator==(const FileStamp&) const = default;
};

// The tracks table of a database prepared by PrepareLibrarySchema.
class TrackStore {
 public:
  explicit TrackStore(Database& db) : m_db(db) {}

  std::map<std::string, FileStamp> Stamps() const;
  // Adds the track, or replaces the one with the same path.
  void Put(const Track& track);
  void Remove(const std::string& path);
  std::optional<Track> Find(const std::string& path) const;

  // The tracks that match an FTS5 expression, best first (bm25: a word
  // in the title weighs most, then artist and album, then the file name),
  // at most `limit` of them.
  std::vector<Track> Search(const std::string& matchExpression, int limit) const;

 private:
  Database& m_db;
};
