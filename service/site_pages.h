#pragma once

#include "routes.h"

#include <string>
#include <string_view>

// The pages a browser shows (the ads banner, the home page, the help page)
// and the two community scripts, whose answers the program ignores. The
// scripts' requests are recorded by the request log like every other.

// The banner for a search: a small page that names the query it was given.
std::string AdsPage(std::string_view query);
// Text made safe to put between HTML tags or inside a quoted attribute.
std::string EscapeHtml(std::string_view text);

void ServeAdsPage(const httplib::Request& req, httplib::Response& res);
void ServeHomePage(const httplib::Request& req, httplib::Response& res);
void ServeHelpPage(const httplib::Request& req, httplib::Response& res);
void ServeInvitationScript(const httplib::Request& req, httplib::Response& res);
void ServeFeedbackScript(const httplib::Request& req, httplib::Response& res);
