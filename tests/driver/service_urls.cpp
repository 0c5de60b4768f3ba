/*
 * Builds the absolute URLs under which the service logs the program's requests. The search,
 * invitation and feedback prefixes and the ads page are on ServiceHost; the version file is on
 * HomeHost.
 */
#include "driver/service_urls.h"

#include "driver/environment.h"

namespace driver {

namespace {

std::string OnServiceHost(const std::string& path) { return "http://" + ServiceHost() + path; }

}  // namespace

std::string SearchUrlPrefix() { return OnServiceHost(std::string(kSearchPath) + "?"); }

std::string InvitationUrlPrefix() { return OnServiceHost("/mp3/email/email.cgi?"); }

std::string FeedbackUrlPrefix() { return OnServiceHost("/mp3/email/feedback.cgi?"); }

std::string AdsUrl() { return OnServiceHost("/mp3/ads/ads.cgi"); }

std::string VersionUrl() { return "http://" + HomeHost() + "/VERSION"; }

}  // namespace driver
