#include "track_store.h"

namespace {

constexpr const char* kColumns =
    "path, size, modified, date, name, title, album, artist, year, seconds, bitrate";
// The same, for a join with the full-text table, whose columns share names.
constexpr const char* kTrackColumns =
    "tracks.path, tracks.size, tracks.modified, tracks.date, tracks.name, tracks.title,"
    " tracks.album, tracks.artist, tracks.year, tracks.seconds, tracks.bitrate";

Track read_track(const Statement& row) {
  Track track;
  track.path = row.text(0);
  track.size = row.integer(1);
  track.modified = row.integer(2);
  track.date = row.text(3);
  track.name = row.text(4);
  track.tags.title = row.text(5);
  track.tags.album = row.text(6);
  track.tags.artist = row.text(7);
  track.tags.year = static_cast<int>(row.integer(8));
  track.tags.seconds = static_cast<int>(row.integer(9));
  track.tags.bitrate = static_cast<int>(row.integer(10));
  return track;
}

}  // namespace

std::map<std::string, FileStamp> TrackStore::stamps() const {
  std::map<std::string, FileStamp> result;
  Statement rows(db_, "SELECT path, size, modified FROM tracks");
  while (rows.step()) result.emplace(rows.text(0), FileStamp{rows.integer(1), rows.integer(2)});
  return result;
}

void TrackStore::put(const Track& track) {
  Statement insert(db_, std::string("INSERT INTO tracks (") + kColumns +
                            ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"
                            " ON CONFLICT (path) DO UPDATE SET"
                            " size = ?2, modified = ?3, date = ?4, name = ?5, title = ?6,"
                            " album = ?7, artist = ?8, year = ?9, seconds = ?10, bitrate = ?11");
  insert.bind(1, track.path)
      .bind(2, track.size)
      .bind(3, track.modified)
      .bind(4, track.date)
      .bind(5, track.name)
      .bind(6, track.tags.title)
      .bind(7, track.tags.album)
      .bind(8, track.tags.artist)
      .bind(9, std::int64_t{track.tags.year})
      .bind(10, std::int64_t{track.tags.seconds})
      .bind(11, std::int64_t{track.tags.bitrate})
      .run();
}

void TrackStore::remove(const std::string& path) {
  Statement(db_, "DELETE FROM tracks WHERE path = ?1").bind(1, path).run();
}

std::vector<Track> TrackStore::search(const std::string& match_expression, int limit) const {
  std::vector<Track> result;
  if (match_expression.empty()) return result;
  // The path breaks ties, so equal scores come back in the same order
  // every time.
  Statement rows(db_, std::string("SELECT ") + kTrackColumns +
                          " FROM tracks_text JOIN tracks ON tracks.id = tracks_text.rowid"
                          " WHERE tracks_text MATCH ?1"
                          " ORDER BY bm25(tracks_text, 10.0, 4.0, 6.0, 2.0), tracks.path"
                          " LIMIT ?2");
  rows.bind(1, match_expression).bind(2, std::int64_t{limit});
  while (rows.step()) result.push_back(read_track(rows));
  return result;
}
