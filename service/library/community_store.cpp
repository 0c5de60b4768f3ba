/*
 * Writes each invitation or feedback entry as one new row through a single statement, with values
 * bound by position; the received time comes from the table's column default.
 */
#include "community_store.h"

void CommunityStore::AddInvitation(const std::string& name,
                                   const std::array<std::string, 4>& emails) {
  Statement(m_db,
            "INSERT INTO invitations (name, email1, email2, email3, email4)"
            " VALUES (?1, ?2, ?3, ?4, ?5)")
      .Bind(1, name)
      .Bind(2, emails[0])
      .Bind(3, emails[1])
      .Bind(4, emails[2])
      .Bind(5, emails[3])
      .Run();
}

void CommunityStore::AddFeedback(const std::string& text) {
  Statement(m_db, "INSERT INTO feedback (text) VALUES (?1)").Bind(1, text).Run();
}
