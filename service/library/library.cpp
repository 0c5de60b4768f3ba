#include "library.h"

#include "community_store.h"
#include "fts_query.h"
#include "library_schema.h"
#include "percent_encoding.h"
#include "script_paths.h"
#include "search_answer.h"
#include "text_encoding.h"
#include "track_store.h"

namespace {

// A parameter's text as UTF-8; a missing parameter is empty text.
std::string Parameter(std::string_view rawQuery, std::string_view name) {
  return Windows1252ToUtf8(QueryParameter(rawQuery, name).value_or(std::string()));
}

}  // namespace

Library::Library(const LibraryOptions& options)
    : m_db(options.database), m_filesUrl(options.filesUrl) {
  PrepareLibrarySchema(m_db);
  m_indexReport = UpdateIndex(m_db, options.folder);
}

std::string Library::AnswerSearch(std::string_view rawQuery) {
  const auto expression = FtsMatchExpression(Parameter(rawQuery, "q"));
  std::lock_guard lock(m_mutex);
  return FormatSearchAnswer(TrackStore(m_db).Search(expression, kMaxResults), m_filesUrl);
}

void Library::RecordInvitation(std::string_view rawQuery) {
  const std::array<std::string, 4> emails = {
      Parameter(rawQuery, "email1"), Parameter(rawQuery, "email2"), Parameter(rawQuery, "email3"),
      Parameter(rawQuery, "email4")};
  const auto name = Parameter(rawQuery, "name");
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddInvitation(name, emails);
}

void Library::RecordFeedback(std::string_view rawQuery) {
  const auto text = Parameter(rawQuery, "fb");
  std::lock_guard lock(m_mutex);
  CommunityStore(m_db).AddFeedback(text);
}

void Library::RecordIfCommunity(std::string_view path, std::string_view rawQuery) {
  if (path == kInvitationScript)
    RecordInvitation(rawQuery);
  else if (path == kFeedbackScript)
    RecordFeedback(rawQuery);
}
