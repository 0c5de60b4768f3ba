#pragma once

#include "indexer.h"
#include "sqlite_handles.h"
#include "track_store.h"

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct LibraryOptions {
  std::filesystem::path folder;  // searched for MP3 files, recursively
  std::string database;          // SQLite file, made when missing
  std::string filesUrl;          // "http://files-host/": where the folder is served
  bool followSymlinks = false;   // see UpdateIndex
};

// The library mode of the service: a folder of MP3 files searched through
// SQLite's full-text index, and the store of invitations and feedback.
// Handlers run on the server's workers; one connection serves them all,
// one call at a time.
class Library {
 public:
  // Checks the folder, opens the database and makes sure it can be
  // written, then brings the index up to date before the first search can
  // arrive. Throws, naming the path and the reason, when any of it fails.
  explicit Library(const LibraryOptions& options);

  IndexReport LastIndexReport() const;
  // Brings the index up to date again, as at start; searches wait.
  IndexReport Rescan();

  // The answer to a search request; `rawQuery` is the request's query
  // string as it came, still escaped ("id=...&q=...").
  std::string AnswerSearch(std::string_view rawQuery);

  // The indexed track at `path` (relative to the folder, '/'-separated).
  std::optional<Track> FindTrack(const std::string& path) const;
  const std::filesystem::path& Folder() const { return m_folder; }
  const std::filesystem::path& RealFolder() const { return m_realFolder; }
  bool FollowSymlinks() const { return m_followSymlinks; }

  // An invitation request ("email1=...&&email2=...&&name=...") and a
  // feedback request ("fb=..."), as they came. Fields are cut to their
  // longest sensible length; control characters other than line breaks
  // are dropped.
  void RecordInvitation(std::string_view rawQuery);
  void RecordFeedback(std::string_view rawQuery);

  // More would only make the program's list longer than anyone reads.
  static constexpr int kMaxResults = 200;
  static constexpr std::size_t kMaxNameBytes = 200;
  static constexpr std::size_t kMaxEmailBytes = 254;  // the longest address there is
  static constexpr std::size_t kMaxFeedbackBytes = 4000;

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_realFolder;
  bool m_followSymlinks;
  mutable std::mutex m_mutex;
  mutable Database m_db;  // FindTrack reads through it, under the lock
  std::string m_filesUrl;
  IndexReport m_indexReport;
};

// The real location of a library folder, checked before any database is
// made so a mistyped folder leaves no stray database behind. Throws with
// the folder and the system's reason.
std::filesystem::path CheckLibraryFolder(const std::filesystem::path& folder);

// A community field as stored: decoded, UTF-8, without control characters
// but line breaks, at most maxBytes long (cut at a character boundary).
std::string CommunityField(std::string_view rawQuery, std::string_view name, std::size_t maxBytes);
