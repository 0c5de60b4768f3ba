#include "library.h"

#include "community_store.h"
#include "fts_query.h"
#include "library_schema.h"
#include "percent_encoding.h"
#include "search_answer.h"
#include "text_encoding.h"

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

namespace {

// A database that cannot be written would only show at the first
// feedback, as an error nobody reads; this shows it at start.
void CheckWritable(Database& db, const std::string& path) {
  try {
    if (sqlite3_db_readonly(db.Get(), "main") == 1) throw SqliteError("the file is read-only");
    db.Execute(
        "BEGIN IMMEDIATE; CREATE TABLE IF NOT EXISTS write_check (x); DROP TABLE "
        "write_check; COMMIT");
  } catch (const SqliteError& error) {
    sqlite3_exec(db.Get(), "ROLLBACK", nullptr, nullptr, nullptr);
    throw std::runtime_error("cannot write database " + path + ": " + error.what());
  }
}

}  // namespace

std::string CommunityField(std::string_view rawQuery, std::string_view name, std::size_t maxBytes) {
  const auto text = Parameter(rawQuery, name);
  std::string out;
  out.reserve(std::min(text.size(), maxBytes));
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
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
      m_realFolder(CheckLibraryFolder(options.folder)),
      m_followSymlinks(options.followSymlinks),
      m_db(options.database),
      m_filesUrl(options.filesUrl) {
  CheckWritable(m_db, options.database);
  PrepareLibrarySchema(m_db);
  m_indexReport = UpdateIndex(m_db, m_folder, m_followSymlinks);
}

IndexReport Library::LastIndexReport() const {
  std::lock_guard lock(m_mutex);
  return m_indexReport;
}

IndexReport Library::Rescan() {
  std::lock_guard lock(m_mutex);
  m_indexReport = UpdateIndex(m_db, m_folder, m_followSymlinks);
  return m_indexReport;
}

std::string Library::AnswerSearch(std::string_view rawQuery) {
  const auto expression = FtsMatchExpression(Parameter(rawQuery, "q"));
  std::lock_guard lock(m_mutex);
  return FormatSearchAnswer(TrackStore(m_db).Search(expression, kMaxResults), m_filesUrl);
}

std::optional<Track> Library::FindTrack(const std::string& path) const {
  std::lock_guard lock(m_mutex);
  return TrackStore(m_db).Find(path);
}

void Library::RecordInvitation(std::string_view rawQuery) {
  const std::array<std::string, 4> emails = {CommunityField(rawQuery, "email1", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email2", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email3", kMaxEmailBytes),
                                             CommunityField(rawQuery, "email4", kMaxEmailBytes)};
  const auto name = CommunityField(rawQuery, "name", kMaxNameBytes);
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddInvitation(name, emails);
}

void Library::RecordFeedback(std::string_view rawQuery) {
  const auto text = CommunityField(rawQuery, "fb", kMaxFeedbackBytes);
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddFeedback(text);
}
