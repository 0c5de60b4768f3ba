#pragma once
// The addresses the program's requests must reach, as the stand-in service
// logs them (absolute, with the host the program was built for): the wire
// format the tests hold the program to, written down once.
#include <string>

namespace driver {

// The search script's path on the service host, for scripting its faults.
inline constexpr const char* kSearchPath = "/mp3/mp3.cgi";

// Up to and including the "?" that starts the query.
std::string SearchUrlPrefix();
std::string InvitationUrlPrefix();  // tell-a-friend
std::string FeedbackUrlPrefix();

// The banner's page without a query, and the version file on the home site.
std::string AdsUrl();
std::string VersionUrl();

}  // namespace driver
