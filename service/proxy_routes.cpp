#include "proxy_routes.h"

#include "script_paths.h"
#include "site_pages.h"

namespace {

// The query string exactly as it came, still escaped; a host name cannot
// hold a '?', so the first one starts it in either form of target.
std::string_view raw_query(const httplib::Request& req) {
  const auto mark = req.target.find('?');
  return mark == std::string::npos ? std::string_view()
                                   : std::string_view(req.target).substr(mark + 1);
}

}  // namespace

std::vector<ProxyRoute> make_proxy_routes(const Options& options, const Script& script,
                                          Library* library) {
  return {
      {options.service_host, std::string(kSearchScript),
       [&script, library](const httplib::Request& req, httplib::Response& res) {
         // A test's scripted answer comes first, so tests can run
         // against a library too.
         if (const auto scripted = script.scripted_search_body())
           answer_text(res, 200, *scripted);
         else if (library)
           answer_text(res, 200, library->answer_search(raw_query(req)));
         else
           answer_text(res, 200, script.search_body());
       }},
      {options.home_host, std::string(kVersionFile),
       [&script](const httplib::Request&, httplib::Response& res) {
         answer_text(res, 200, script.version());
       }},
      {options.service_host, std::string(kAdsScript), serve_ads_page},
      {options.service_host, std::string(kInvitationScript), serve_invitation_script},
      {options.service_host, std::string(kFeedbackScript), serve_feedback_script},
      {options.home_host, std::string(kHomePage), serve_home_page},
      {options.home_host, std::string(kHelpPage), serve_help_page},
  };
}
