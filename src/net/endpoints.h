#pragma once
// Every URL of the service and of the home site, built in one place from the
// hosts fixed at build time.
#include <string>

// The search script: the installation's id and the user's query, escaped.
std::string SearchUrl(const std::string& installId, const std::string& query);
