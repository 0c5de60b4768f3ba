/*
 * Holds what tests scripted: the search body and its delay, the version text, faults and served
 * files, keyed by normalized authority and wire path under one mutex. Files are immutable versions
 * handed out by shared pointer. PutVersion replaces a version with a fresh ETag and date, and
 * FileFor applies a pending change from m_changes once enough GETs have counted it down. Reset
 * restores the defaults and wakes any waiting delay.
 */
#include "script.h"

#include "proxy_target.h"

#include <algorithm>

// The first line holds the total; the program counts every line after it as
// a result, so this answer shows two.
const std::string Script::kDefaultSearchBody =
    "2\n"
    "1|http://files.tunevolt.example/demo/morning-light.mp3|3145728|2004-05-01|128|"
    "Morning Light|Demo Sessions|0|\n"
    "2|http://files.tunevolt.example/demo/evening-tide.mp3|4194304|2004-06-12|128|"
    "Evening Tide|Demo Sessions|0|\n";

const std::string Script::kDefaultVersion = "100";

std::string Script::SearchBody() const {
  std::lock_guard lock(m_mutex);
  return m_searchBody.value_or(kDefaultSearchBody);
}

void Script::SetSearchBody(std::string body) {
  std::lock_guard lock(m_mutex);
  m_searchBody = std::move(body);
}

std::optional<std::string> Script::ScriptedSearchBody() const {
  std::lock_guard lock(m_mutex);
  return m_searchBody;
}

void Script::SetSearchDelay(std::chrono::milliseconds delay) {
  std::lock_guard lock(m_mutex);
  m_searchDelay = delay;
}

void Script::WaitSearchDelay() const {
  std::unique_lock lock(m_mutex);
  const unsigned resets = m_resets;
  // The predicate compares reset counts, so a spurious wakeup keeps waiting and only a Reset made
  // after the wait began ends it early.
  m_resetDone.wait_for(lock, m_searchDelay, [&] { return m_resets != resets; });
}

std::string Script::Version() const {
  std::lock_guard lock(m_mutex);
  return m_version;
}

void Script::SetVersion(std::string text) {
  std::lock_guard lock(m_mutex);
  m_version = std::move(text);
}

void Script::SetFault(std::string_view host, std::string path, Fault fault) {
  auto key = std::make_pair(NormalizeAuthority(host), std::move(path));
  std::lock_guard lock(m_mutex);
  m_faults.insert_or_assign(std::move(key), fault);
}

std::optional<Fault> Script::FaultFor(const std::string& authority, const std::string& path,
                                      bool attempt) {
  std::lock_guard lock(m_mutex);
  const auto found = m_faults.find({authority, path});
  if (found == m_faults.end()) return std::nullopt;
  const Fault fault = found->second;
  // A count of zero means the fault lasts until reset. Requests other than GET never use up a
  // limited fault and do not see it.
  if (fault.attempts == 0) return fault;
  if (!attempt) return std::nullopt;
  // Example: with attempts 2, two GETs meet the fault; the second drops the count to 0 and erases
  // it.
  if (--found->second.attempts == 0) m_faults.erase(found);
  return fault;
}

void Script::PutVersion(const Key& key, std::string bytes) {
  auto file = std::make_shared<ScriptedFile>();
  file->bytes = std::move(bytes);
  file->modified = std::time(nullptr);
  const auto previous = m_files.find(key);
  // Dates have whole seconds: a version made within the second of the
  // one before still needs a later date, or If-Range and
  // If-Modified-Since by date would take it for the old one.
  if (previous != m_files.end())
    file->modified = std::max(file->modified, previous->second->modified + 1);
  // The counter is not cleared by Reset, so each ETag stays distinct, e.g. s3-1024 for the third
  // version overall of a 1024-byte file.
  file->etag =
      "\"s" + std::to_string(++m_fileVersions) + "-" + std::to_string(file->bytes.size()) + "\"";
  m_files.insert_or_assign(key, std::move(file));
}

void Script::SetFile(std::string_view host, std::string path, std::string bytes) {
  const auto key = std::make_pair(NormalizeAuthority(host), std::move(path));
  std::lock_guard lock(m_mutex);
  m_changes.erase(key);
  PutVersion(key, std::move(bytes));
}

std::shared_ptr<const ScriptedFile> Script::FileFor(const std::string& authority,
                                                    const std::string& path, bool attempt) {
  const Key key{authority, path};
  std::lock_guard lock(m_mutex);
  const auto found = m_files.find(key);
  if (found == m_files.end()) return nullptr;
  // Copied before any change, so this answer keeps the old version even when the change below
  // replaces it.
  auto file = found->second;
  const auto change = m_changes.find(key);
  // Example: after ChangeFile with attempts 2, the first GET gets the old file and counts down to
  // 1. The second also gets the old file and then installs the new version for later requests.
  if (attempt && change != m_changes.end() && --change->second.attemptsLeft <= 0) {
    PutVersion(key, std::move(change->second.bytes));
    m_changes.erase(change);
  }
  return file;
}

bool Script::ChangeFile(std::string_view host, std::string path, int attempts,
                        std::optional<std::string> newBytes) {
  const auto key = std::make_pair(NormalizeAuthority(host), std::move(path));
  std::lock_guard lock(m_mutex);
  const auto found = m_files.find(key);
  if (found == m_files.end()) return false;
  std::string bytes;
  if (newBytes) {
    bytes = std::move(*newBytes);
  } else {
    bytes = found->second->bytes;
    // Every byte is inverted, which keeps the size and differs at each position.
    for (char& c : bytes) c = static_cast<char>(~static_cast<unsigned char>(c));
  }
  if (attempts <= 0) {
    m_changes.erase(key);
    PutVersion(key, std::move(bytes));
  } else {
    m_changes.insert_or_assign(key, Change{attempts, std::move(bytes)});
  }
  return true;
}

void Script::Reset() {
  std::lock_guard lock(m_mutex);
  m_searchBody.reset();
  m_searchDelay = std::chrono::milliseconds(0);
  ++m_resets;
  m_resetDone.notify_all();
  m_version = kDefaultVersion;
  m_faults.clear();
  m_files.clear();
  m_changes.clear();
}
