#pragma once

#include "indexer.h"
#include "library_index.h"
#include "search_cache.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct LibraryOptions {
  // Searched for MP3 files, recursively. Empty: the index is kept up to
  // date by others (the index command), and only searched here.
  std::filesystem::path folder;
  std::string database;         // SQLite file or PostgreSQL URI, see OpenLibraryIndex
  std::string filesUrl;         // "http://files-host/": where the folder is served
  bool followSymlinks = false;  // see UpdateIndex
  // Room for recent answers (SearchCache); 0 asks the index every time.
  std::size_t searchCacheBytes = 0;
};

// The library mode of the service: a folder of MP3 files searched through
// a full-text index, and the store of invitations and feedback. Handlers
// run on the server's workers; the index does its own locking.
class Library {
 public:
  // Checks the folder, opens the database and makes sure it can be
  // written, then brings the index up to date before the first search can
  // arrive (without a folder, takes the index as it is). Throws, naming
  // the path and the reason, when any of it fails.
  explicit Library(const LibraryOptions& options);

  // Whether this library has a folder to index and serve.
  bool HasFolder() const { return !m_folder.empty(); }
  std::string DescribeStore() const { return m_index->Describe(); }

  IndexReport LastIndexReport() const;
  // Brings the index up to date again, as at start (nothing without a
  // folder); searches wait on SQLite, go on meanwhile on PostgreSQL.
  IndexReport Rescan();

  // The answer to a search request; `rawQuery` is the request's query
  // string as it came, still escaped ("id=...&q=...").
  std::string AnswerSearch(std::string_view rawQuery);

  // The indexed track at `path` (relative to the folder, '/'-separated);
  // nullopt without a folder, where there is no file to serve.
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
  // How long an answer is given again without asking the index: what an
  // update by the index command may take to show here.
  static constexpr std::chrono::seconds kSearchCacheTimeToLive{5};

 private:
  std::filesystem::path m_folder;
  std::filesystem::path m_realFolder;
  bool m_followSymlinks;
  std::unique_ptr<LibraryIndex> m_index;
  std::string m_filesUrl;
  SearchCache m_searchCache;
  mutable std::mutex m_reportMutex;
  IndexReport m_indexReport;
};

// The real location of a library folder, checked before any database is
// made so a mistyped folder leaves no stray database behind. Throws with
// the folder and the system's reason.
std::filesystem::path CheckLibraryFolder(const std::filesystem::path& folder);

// A community field as stored: decoded, UTF-8, without control characters
// but line breaks, at most maxBytes long (cut at a character boundary).
std::string CommunityField(std::string_view rawQuery, std::string_view name, std::size_t maxBytes);
