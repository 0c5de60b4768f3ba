#pragma once
// Recent search answers. The same searches come again and again (a popular
// artist, a user going back to a list, a client that asks twice), and an
// answer costs the index hundreds of microseconds where a copy costs a few.
//
// Bounded by bytes, the least recently used answer out first. An answer
// older than its time to live is asked afresh, so an index changed by
// another process (the index command) shows within that time; Clear() is
// for changes made in this process, which show at once. Thread-safe.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class SearchCache {
 public:
  using Clock = std::chrono::steady_clock;

  // maxBytes 0 keeps nothing.
  SearchCache(std::size_t maxBytes, Clock::duration timeToLive);

  // Taken before a search, handed back with its answer: an answer to a
  // search that began before a Clear() is not kept.
  std::uint64_t Generation() const;

  std::optional<std::string> Find(const std::string& query, Clock::time_point now);
  void Keep(const std::string& query, std::string answer, std::uint64_t generation,
            Clock::time_point now);
  void Clear();

  // What an answer is counted as: its text, its query and the bookkeeping.
  static std::size_t CostOf(const std::string& query, const std::string& answer);

 private:
  struct Entry {
    std::string query;
    std::string answer;
    Clock::time_point kept;
  };
  using Entries = std::list<Entry>;  // the most recently used first

  void RemoveLocked(Entries::iterator entry);

  const std::size_t m_maxBytes;
  const Clock::duration m_timeToLive;
  mutable std::mutex m_mutex;
  Entries m_entries;
  // Keys are views of the entries' own queries, which a list never moves.
  std::unordered_map<std::string_view, Entries::iterator> m_byQuery;
  std::size_t m_bytes = 0;
  std::uint64_t m_generation = 0;
};
