#include "community_store.h"

void CommunityStore::add_invitation(const std::string& name,
                                    const std::array<std::string, 4>& emails) {
  Statement(db_,
            "INSERT INTO invitations (name, email1, email2, email3, email4)"
            " VALUES (?1, ?2, ?3, ?4, ?5)")
      .bind(1, name)
      .bind(2, emails[0])
      .bind(3, emails[1])
      .bind(4, emails[2])
      .bind(5, emails[3])
      .run();
}

void CommunityStore::add_feedback(const std::string& text) {
  Statement(db_, "INSERT INTO feedback (text) VALUES (?1)").bind(1, text).run();
}
