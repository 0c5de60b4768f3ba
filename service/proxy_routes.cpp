#include "proxy_routes.h"

#include "script_paths.h"
#include "site_pages.h"

namespace {

// The query string exactly as it came, still escaped; a host name cannot
// hold a '?', so the first one starts it in either form of target.
std::string_view RawQuery(const httplib::Request& req) {
  const auto mark = req.target.find('?');
  return mark == std::string::npos ? std::string_view()
                                   : std::string_view(req.target).substr(mark + 1);
}

}  // namespace

std::vector<ProxyRoute> MakeProxyRoutes(const Options& options, const Script& script,
                                        Library* library) {
  return {
      {options.serviceHost, std::string(kSearchScript),
       [&script, library](const httplib::Request& req, httplib::Response& res) {
         // A test's scripted answer comes first, so tests can run
         // against a library too.
         if (const auto scripted = script.ScriptedSearchBody())
           AnswerText(res, 200, *scripted);
         else if (library)
           AnswerText(res, 200, library->AnswerSearch(RawQuery(req)));
         else
           AnswerText(res, 200, script.SearchBody());
       }},
      {options.homeHost, std::string(kVersionFile),
       [&script](const httplib::Request&, httplib::Response& res) {
         AnswerText(res, 200, script.Version());
       }},
      {options.serviceHost, std::string(kAdsScript), ServeAdsPage},
      {options.serviceHost, std::string(kInvitationScript), ServeInvitationScript},
      {options.serviceHost, std::string(kFeedbackScript), ServeFeedbackScript},
      {options.homeHost, std::string(kHomePage), ServeHomePage},
      {options.homeHost, std::string(kHelpPage), ServeHelpPage},
  };
}
