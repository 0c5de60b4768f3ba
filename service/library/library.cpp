/*
 * Ties the library's parts together. The constructor checks the folder, opens the index and runs a
 * first scan. Searches go through the cache before the index, and rescans clear the cache and
 * replace the report under its own mutex. Invitation and feedback fields are form-decoded,
 * converted from Windows-1252 to UTF-8, filtered and cut before storage.
 */
#include "library.h"

#include "percent_encoding.h"
#include "search_answer.h"
#include "text/text_encoding.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A parameter's text as UTF-8; a missing parameter is empty text.
std::string Parameter(std::string_view rawQuery, std::string_view name) {
  return Windows1252ToUtf8(QueryParameter(rawQuery, name).value_or(std::string()));
}

}  // namespace

fs::path CheckLibraryFolder(const fs::path& folder) {
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0)
    throw std::runtime_error("library folder " + folder.string() + ": " + std::strerror(errno));
  if (!S_ISDIR(info.st_mode))
    throw std::runtime_error("library folder " + folder.string() + ": " + std::strerror(ENOTDIR));
  std::error_code error;
  auto real = fs::canonical(folder, error);
  if (error) throw std::runtime_error("library folder " + folder.string() + ": " + error.message());
  return real;
}

std::string CommunityField(std::string_view rawQuery, std::string_view name, std::size_t maxBytes) {
  const auto text = Parameter(rawQuery, name);
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Drops control bytes and DEL but keeps CR and LF; bytes of 0x80 and up pass, so multibyte
    // UTF-8 stays whole.
    if ((byte < ' ' && c != '\n' && c != '\r') || byte == 0x7F) continue;
    out += c;
  }
  if (out.size() <= maxBytes) return out;
  // Back to the start of the character that would be cut.
  std::size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(out[end]) & 0xC0) == 0x80) --end;
  out.resize(end);
  return out;
}

Library::Library(const LibraryOptions& options)
    : m_folder(options.folder),
      m_realFolder(options.folder.empty() ? fs::path() : CheckLibraryFolder(options.folder)),
      m_followSymlinks(options.followSymlinks),
      m_index(OpenLibraryIndex(options.database)),
      m_filesUrl(options.filesUrl),
      m_searchCache(options.searchCacheBytes, kSearchCacheTimeToLive) {
  if (HasFolder()) m_indexReport = UpdateIndex(*m_index, m_folder, m_followSymlinks);
}

IndexReport Library::LastIndexReport() const {
  std::lock_guard lock(m_reportMutex);
  return m_indexReport;
}

IndexReport Library::Rescan() {
  if (!HasFolder()) return LastIndexReport();
  auto report = UpdateIndex(*m_index, m_folder, m_followSymlinks);
  // Searches from here on see the new index; so must their answers.
  m_searchCache.Clear();
  // The scan ran outside this mutex, so LastIndexReport kept returning the previous report while
  // it ran.
  std::lock_guard lock(m_reportMutex);
  m_indexReport = report;
  return report;
}

std::string Library::AnswerSearch(std::string_view rawQuery) {
  const std::string query = Parameter(rawQuery, "q");
  const auto now = SearchCache::Clock::now();
  if (auto kept = m_searchCache.Find(query, now)) return std::move(*kept);
  // Read before the index is asked, so the kept answer is tagged with the cache generation it was
  // computed under, not one that came after it.
  const auto generation = m_searchCache.Generation();
  std::string answer = FormatSearchAnswer(m_index->Search(query, kMaxResults), m_filesUrl);
  m_searchCache.Keep(query, answer, generation, now);
  return answer;
}

std::optional<Track> Library::FindTrack(const std::string& path) const {
  if (!HasFolder()) return std::nullopt;
  return m_index->Find(path);
}

void Library::RecordInvitation(std::string_view rawQuery) {
  const std::array<std::string, 4> emails = {CommunityField(rawQuery, "email1", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email2", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email3", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email4", kMaxEmailBytes)};
  m_index->AddInvitation(CommunityField(rawQuery, "name", kMaxNameBytes), emails);
}

void Library::RecordFeedback(std::string_view rawQuery) {
  m_index->AddFeedback(CommunityField(rawQuery, "fb", kMaxFeedbackBytes));
}
