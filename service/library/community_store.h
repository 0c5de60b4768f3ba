#pragma once

#include "sqlite_handles.h"

#include <array>
#include <string>

// What users sent through the program's tell-a-friend dialog and feedback
// box, kept in the tables of PrepareLibrarySchema. Texts are UTF-8.
class CommunityStore {
 public:
  explicit CommunityStore(Database& db) : m_db(db) {}

  void AddInvitation(const std::string& name, const std::array<std::string, 4>& emails);
  void AddFeedback(const std::string& text);

 private:
  Database& m_db;
};
