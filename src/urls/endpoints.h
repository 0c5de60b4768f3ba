#pragma once
// Every URL of the service and of the home site, built in one place from the
// hosts fixed at build time.
#include <array>
#include <string>

// The search script: the installation's id and the user's query, escaped.
std::string SearchUrl(const std::string& installId, const std::string& query);

// The home site's version file, read once at start-up.
std::string VersionUrl();
// The home page: the host alone, with no path and no trailing slash.
std::string HomePageUrl();
std::string HelpPageUrl();

// The ads script as the banner shows it at start-up, without a query.
std::string AdBannerUrl();
// The ads script for the latest search; the query is escaped.
std::string AdBannerUrl(const std::string& query);

// The feedback script with the user's text, escaped, as its one parameter.
std::string FeedbackUrl(const std::string& feedback);

// The invitation script. The addresses go in the order of their parameter
// names (email1 to email4), each parameter is always present, empty or not,
// and the separators are doubled ampersands: that is what the script reads.
std::string InvitationUrl(const std::array<std::string, 4>& addresses, const std::string& name);
