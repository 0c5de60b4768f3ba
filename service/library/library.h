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
  std::string files_url;         // "http://files-host/": where the folder is served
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

  const IndexReport& index_report() const { return index_report_; }

  // The answer to a search request; `raw_query` is the request's query
  // string as it came, still escaped ("id=...&q=...").
  std::string answer_search(std::string_view raw_query);

  // An invitation request ("email1=...&&email2=...&&name=...") and a
  // feedback request ("fb=..."), as they came.
  void record_invitation(std::string_view raw_query);
  void record_feedback(std::string_view raw_query);
  // Records the request when `path` (on the service host) is the
  // invitation or the feedback script; ignores any other.
  void record_if_community(std::string_view path, std::string_view raw_query);

  // More would only make the program's list longer than anyone reads.
  static constexpr int kMaxResults = 200;

 private:
  std::mutex mutex_;
  Database db_;
  std::string files_url_;
  IndexReport index_report_;
};
