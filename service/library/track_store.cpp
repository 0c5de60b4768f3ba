/*
 * Reads and writes the tracks table through the Statement wrapper, one prepared statement per
 * call. kColumns fixes the column order that Put binds and ReadTrack reads back by index. Search
 * ranks matches in the tracks_text full-text table and joins them back to tracks on tracks.id.
 */
#include "track_store.h"

namespace {

constexpr const char* kColumns =
    "path, size, modified, date, name, title, album, artist, year, seconds, bitrate";
// The same, for a join with the full-text table, whose columns share names.
constexpr const char* kTrackColumns =
    "tracks.path, tracks.size, tracks.modified, tracks.date, tracks.name, tracks.title,"
    " tracks.album, tracks.artist, tracks.year, tracks.seconds, tracks.bitrate";

// Column indexes follow kColumns and kTrackColumns exactly, so a column added to one must be added
// to all three, in the same place.
Track ReadTrack(const Statement& row) {
  Track track;
  track.path = row.Text(0);
  track.size = row.Integer(1);
  track.modified = row.Integer(2);
  track.date = row.Text(3);
  track.name = row.Text(4);
  track.tags.title = row.Text(5);
  track.tags.album = row.Text(6);
  track.tags.artist = row.Text(7);
  track.tags.year = static_cast<int>(row.Integer(8));
  track.tags.seconds = static_cast<int>(row.Integer(9));
  track.tags.bitrate = static_cast<int>(row.Integer(10));
  return track;
}

}  // namespace

std::map<std::string, FileStamp> TrackStore::Stamps() const {
  std::map<std::string, FileStamp> result;
  Statement rows(m_db, "SELECT path, size, modified FROM tracks");
  while (rows.Step()) result.emplace(rows.Text(0), FileStamp{rows.Integer(1), rows.Integer(2)});
  return result;
}

// ON CONFLICT (path) updates the existing row in place instead of adding a second one; ?2 to ?11
// are bound once and serve both the insert and the update.
void TrackStore::Put(const Track& track) {
  Statement insert(m_db, std::string("INSERT INTO tracks (") + kColumns +
                             ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"
                             " ON CONFLICT (path) DO UPDATE SET"
                             " size = ?2, modified = ?3, date = ?4, name = ?5, title = ?6,"
                             " album = ?7, artist = ?8, year = ?9, seconds = ?10, bitrate = ?11");
  insert.Bind(1, track.path)
      .Bind(2, track.size)
      .Bind(3, track.modified)
      .Bind(4, track.date)
      .Bind(5, track.name)
      .Bind(6, track.tags.title)
      .Bind(7, track.tags.album)
      .Bind(8, track.tags.artist)
      .Bind(9, std::int64_t{track.tags.year})
      .Bind(10, std::int64_t{track.tags.seconds})
      .Bind(11, std::int64_t{track.tags.bitrate})
      .Run();
}

void TrackStore::Remove(const std::string& path) {
  Statement(m_db, "DELETE FROM tracks WHERE path = ?1").Bind(1, path).Run();
}

std::optional<Track> TrackStore::Find(const std::string& path) const {
  Statement row(m_db, std::string("SELECT ") + kColumns + " FROM tracks WHERE path = ?1");
  row.Bind(1, path);
  // A path with no row, an unknown or removed file, gives nullopt.
  if (!row.Step()) return std::nullopt;
  return ReadTrack(row);
}

std::vector<Track> TrackStore::Search(const std::string& matchExpression, int limit) const {
  std::vector<Track> result;
  // An empty expression returns nothing without running the query.
  if (matchExpression.empty()) return result;
  // The path breaks ties, so equal scores come back in the same order
  // every time. Only the rows that can make the cut (a score no worse than
  // the limit-th best) are looked up in tracks: for a common word that is
  // a few hundred rows instead of thousands.
  Statement rows(m_db, std::string("WITH ranked AS MATERIALIZED (SELECT rowid,"
                                   " bm25(tracks_text, 10.0, 4.0, 6.0, 2.0) AS score"
                                   " FROM tracks_text WHERE tracks_text MATCH ?1),"
                                   " cut AS (SELECT score FROM ranked ORDER BY score"
                                   " LIMIT 1 OFFSET ?2 - 1)"
                                   " SELECT ") +
                           kTrackColumns +
                           " FROM ranked JOIN tracks ON tracks.id = ranked.rowid"
                           " WHERE ranked.score <= coalesce((SELECT score FROM cut), 1e300)"
                           " ORDER BY ranked.score, tracks.path LIMIT ?2");
  // bm25 scores are lower for better matches, so ascending order is best first, and OFFSET ?2 - 1
  // makes cut the limit-th best score. With limit 3 and scores -9, -7, -7, -7, cut is -7: four
  // rows are joined, and the path picks which two of the three -7 rows fill the last places. With
  // fewer matches than the limit, cut is empty and 1e300 lets every match through.
  rows.Bind(1, matchExpression).Bind(2, std::int64_t{limit});
  while (rows.Step()) result.push_back(ReadTrack(rows));
  return result;
}
