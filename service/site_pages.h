#pragma once

#include "routes.h"

#include <string>
#include <string_view>

// The pages a browser shows (the ads banner, the home page, the help page)
// and the two community scripts, whose answers the program ignores. The
// scripts' requests are recorded by the request log like every other.

// The banner for a search: a small page that names the query it was given.
std::string ads_page(std::string_view query);
// Text made safe to put between HTML tags or inside a quoted attribute.
std::string escape_html(std::string_view text);

void serve_ads_page(const httplib::Request& req, httplib::Response& res);
void serve_home_page(const httplib::Request& req, httplib::Response& res);
void serve_help_page(const httplib::Request& req, httplib::Response& res);
void serve_invitation_script(const httplib::Request& req, httplib::Response& res);
void serve_feedback_script(const httplib::Request& req, httplib::Response& res);
