#pragma once

#include "indexer.h"
#include "sqlite_handles.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>

struct LibraryOptions {
  std::filesystem::path folder;  // searched for MP3 files, recursively
  std::string database;          // SQLite file, made when missing
  std::string filesUrl;          // "http://files-host/": where the folder is served
};

// The library mode of the service: a folder of MP3 files searched through
// SQLite's full-text index, and the store of invitations and feedback.
// Handlers run on the server's thread pool; one connection serves them all,
// one call at a time.
class Library {
 public:
  // Opens the database and brings the index up to date with the folder
  // before the first search can arrive. Throws when either fails.
  explicit Library(const LibraryOptions& options);

  const IndexReport& LastIndexReport() const { return m_indexReport; }

  // The answer to a search request; `rawQuery` is the request's query
  // string as it came, still escaped ("id=...&q=...").
  std::string AnswerSearch(std::string_view rawQuery);

  // An invitation request ("email1=...&&email2=...&&name=...") and a
  // feedback request ("fb=..."), as they came.
  void RecordInvitation(std::string_view rawQuery);
  void RecordFeedback(std::string_view rawQuery);
  // Records the request when `path` (on the service host) is the
  // invitation or the feedback script; ignores any other.
  void RecordIfCommunity(std::string_view path, std::string_view rawQuery);

  // More would only make the program's list longer than anyone reads.
  static constexpr int kMaxResults = 200;

 private:
  std::mutex m_mutex;
  Database m_db;
  std::string m_filesUrl;
  IndexReport m_indexReport;
};
