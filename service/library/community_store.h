#pragma once

#include "sqlite_handles.h"

#include <array>
#include <string>

// What users sent through the program's tell-a-friend dialog and feedback
// box, kept in the tables of prepare_library_schema. Texts are UTF-8.
class CommunityStore {
 public:
  explicit CommunityStore(Database& db) : db_(db) {}

  void add_invitation(const std::string& name, const std::array<std::string, 4>& emails);
  void add_feedback(const std::string& text);

 private:
  Database& db_;
};
