/*
 * Keeps answers in a list ordered by use, found through a hash map keyed on each entry's own
 * query. A byte count stays within maxBytes, and a generation that Clear raises turns away answers
 * begun before it.
 */
#include "search_cache.h"

namespace {

// A list node and a hash node with their pointers and sizes.
constexpr std::size_t kEntryOverhead = 128;

}  // namespace

SearchCache::SearchCache(std::size_t maxBytes, Clock::duration timeToLive)
    : m_maxBytes(maxBytes), m_timeToLive(timeToLive) {}

std::uint64_t SearchCache::Generation() const {
  std::lock_guard lock(m_mutex);
  return m_generation;
}

// A 4-byte query with a 100-byte answer costs 4 + 100 + 128 = 232.
std::size_t SearchCache::CostOf(const std::string& query, const std::string& answer) {
  return query.size() + answer.size() + kEntryOverhead;
}

std::optional<std::string> SearchCache::Find(const std::string& query, Clock::time_point now) {
  std::lock_guard lock(m_mutex);
  const auto found = m_byQuery.find(query);
  if (found == m_byQuery.end()) return std::nullopt;
  const auto entry = found->second;
  if (now - entry->kept >= m_timeToLive) {
    RemoveLocked(entry);
    return std::nullopt;
  }
  m_entries.splice(m_entries.begin(), m_entries, entry);
  return entry->answer;
}

void SearchCache::Keep(const std::string& query, std::string answer, std::uint64_t generation,
                       Clock::time_point now) {
  const std::size_t cost = CostOf(query, answer);
  std::lock_guard lock(m_mutex);
  // One answer that would push out everything else is not worth keeping.
  if (generation != m_generation || cost > m_maxBytes / 8) return;
  if (const auto found = m_byQuery.find(query); found != m_byQuery.end())
    RemoveLocked(found->second);
  while (!m_entries.empty() && m_bytes + cost > m_maxBytes)
    RemoveLocked(std::prev(m_entries.end()));
  m_entries.push_front(Entry{query, std::move(answer), now});
  // The key is made after push_front, so it views the string inside the list, not the argument.
  m_byQuery.emplace(m_entries.front().query, m_entries.begin());
  m_bytes += cost;
}

void SearchCache::Clear() {
  std::lock_guard lock(m_mutex);
  m_byQuery.clear();
  m_entries.clear();
  m_bytes = 0;
  ++m_generation;
}

void SearchCache::RemoveLocked(Entries::iterator entry) {
  m_bytes -= CostOf(entry->query, entry->answer);
  // The map entry goes first, while the query its key views still exists.
  m_byQuery.erase(entry->query);
  m_entries.erase(entry);
}
