#pragma once

#include "connection_pool.h"
#include "library_index.h"
#include "pg_handles.h"

#include <string_view>

// The text of a tsquery that asks for every word of what a user typed:
// each word quoted as a lexeme (quotes and backslashes escaped, so no
// operator, weight or prefix mark inside it means anything), the words
// joined with '&', the last one also a prefix. A word the parser splits
// further ("AC/DC") becomes a phrase; a word of punctuation alone drops
// out. Empty when there is no word at all.
std::string TsQueryText(std::string_view query);

// The shared store: tables in a PostgreSQL database that several service
// instances and the indexer use at once, searched through a GIN index over
// a tsvector of title, artist, album and file-name words (the "simple"
// configuration with "unaccent"). Each worker borrows a connection of its
// own from a small pool, so searches run side by side, and go on while an
// update is being written.
class PgLibraryIndex : public LibraryIndex {
 public:
  // Connects once, so a wrong URI or an unreachable server fails the start,
  // and makes the tables when they are not there yet.
  explicit PgLibraryIndex(std::string uri);

  std::string Describe() const override;
  std::unique_ptr<IndexUpdate> BeginUpdate() override;
  std::vector<Track> Search(std::string_view query, int limit) override;
  std::optional<Track> Find(const std::string& path) override;
  void AddInvitation(const std::string& name, const std::array<std::string, 4>& emails) override;
  void AddFeedback(const std::string& text) override;

  // More connections than this per instance would only queue in the
  // server; the workers wait for one instead.
  static constexpr std::size_t kMaxConnections = 12;

  using Lease = ConnectionPool<PgConnection>::Lease;

 private:
  // Runs a statement that only reads, once more on a new connection when
  // the first one broke under it (a server restart costs one failure).
  template <typename Read>
  auto Reading(Read read);
  template <typename Write>
  void Writing(Write write);

  std::string m_uri;
  ConnectionPool<PgConnection> m_pool;
};
