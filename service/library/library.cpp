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
std::string parameter(std::string_view raw_query, std::string_view name) {
  return windows1252_to_utf8(query_parameter(raw_query, name).value_or(std::string()));
}

}  // namespace

Library::Library(const LibraryOptions& options)
    : db_(options.database), files_url_(options.files_url) {
  prepare_library_schema(db_);
  index_report_ = update_index(db_, options.folder);
}

std::string Library::answer_search(std::string_view raw_query) {
  const auto expression = fts_match_expression(parameter(raw_query, "q"));
  std::lock_guard lock(mutex_);
  return format_search_answer(TrackStore(db_).search(expression, kMaxResults), files_url_);
}

void Library::record_invitation(std::string_view raw_query) {
  const std::array<std::string, 4> emails = {
      parameter(raw_query, "email1"), parameter(raw_query, "email2"),
      parameter(raw_query, "email3"), parameter(raw_query, "email4")};
  const auto name = parameter(raw_query, "name");
  std::lock_guard lock(mutex_);
  CommunityStore(db_).add_invitation(name, emails);
}

void Library::record_feedback(std::string_view raw_query) {
  const auto text = parameter(raw_query, "fb");
  std::lock_guard lock(mutex_);
  CommunityStore(db_).add_feedback(text);
}

void Library::record_if_community(std::string_view path, std::string_view raw_query) {
  if (path == kInvitationScript)
    record_invitation(raw_query);
  else if (path == kFeedbackScript)
    record_feedback(raw_query);
}
