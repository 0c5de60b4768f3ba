#include "proxy_routes.h"

#include "client_address.h"
#include "script_paths.h"
#include "site_pages.h"

#include <iostream>

namespace {

// The query string exactly as it came, still escaped; a host name cannot
// hold a '?', so the first one starts it in either form of target.
std::string_view RawQuery(const httplib::Request& req) {
  const auto mark = req.target.find('?');
  return mark == std::string::npos ? std::string_view()
                                   : std::string_view(req.target).substr(mark + 1);
}

// Invitations and feedback are kept only as the program sends them (GET),
// at most so many a minute from one client; a store that fails is said in
// the service's own output and answered 503, never passed over.
RouteHandler CommunityScript(Library* library, RateLimiter& limiter,
                             const std::vector<std::string>& trustedProxies,
                             void (Library::*record)(std::string_view), RouteHandler answer) {
  return [=, &limiter, &trustedProxies](const httplib::Request& req, httplib::Response& res) {
    if (req.method != "GET") {
      answer(req, res);
      return;
    }
    const auto client =
        ClientAddress(req.remote_addr, req.get_header_value("X-Forwarded-For"), trustedProxies);
    if (!limiter.Allow(client)) {
      AnswerText(res, 429, "too many requests, try again in a minute\n");
      return;
    }
    if (library) {
      try {
        (library->*record)(RawQuery(req));
      } catch (const std::exception& error) {
        std::cerr << "tunevolt-service: cannot store what " << client << " sent: " << error.what()
                  << "\n";
        AnswerText(res, 503, "cannot store this now, try again later\n");
        return;
      }
    }
    answer(req, res);
  };
}

// A shared database can go away under a running service (restarted,
// unreachable): that is said in the service's output and answered 503, a
// status the program and a load balancer both take as "not now".
void AnswerSearch(Library& library, const httplib::Request& req, httplib::Response& res) {
  try {
    // The index speaks UTF-8; scripted answers are whatever a test wrote.
    AnswerText(res, 200, library.AnswerSearch(RawQuery(req)), "text/plain; charset=utf-8");
  } catch (const std::exception& error) {
    std::cerr << "tunevolt-service: cannot search for " << req.remote_addr << ": " << error.what()
              << "\n";
    AnswerText(res, 503, "cannot search now, try again later\n");
  }
}

}  // namespace

std::vector<ProxyRoute> MakeProxyRoutes(const Options& options, const Script& script,
                                        Library* library, RateLimiter& limiter) {
  return {
      {options.serviceHost, std::string(kSearchScript),
       [&script, library](const httplib::Request& req, httplib::Response& res) {
         // A test's scripted answer comes first, so tests can run
         // against a library too.
         if (const auto scripted = script.ScriptedSearchBody()) {
           script.WaitSearchDelay();
           AnswerText(res, 200, *scripted);
         } else if (library) {
           AnswerSearch(*library, req, res);
         } else {
           AnswerText(res, 200, script.SearchBody());
         }
       }},
      {options.homeHost, std::string(kVersionFile),
       [&script](const httplib::Request&, httplib::Response& res) {
         AnswerText(res, 200, script.Version());
       }},
      {options.serviceHost, std::string(kAdsScript), ServeAdsPage},
      {options.serviceHost, std::string(kInvitationScript),
       CommunityScript(library, limiter, options.trustedProxies, &Library::RecordInvitation,
                       ServeInvitationScript)},
      {options.serviceHost, std::string(kFeedbackScript),
       CommunityScript(library, limiter, options.trustedProxies, &Library::RecordFeedback,
                       ServeFeedbackScript)},
      {options.homeHost, std::string(kHomePage), ServeHomePage},
      {options.homeHost, std::string(kHelpPage), ServeHelpPage},
  };
}
