/*
 * Builds each URL by joining a root, fixed from the build's host macros, with a script path and
 * parameters. Every user-supplied text passes through CanonicalizeUrlText, while the install id is
 * appended unescaped. The build fails unless both host macros are defined.
 */
#include "urls/endpoints.h"

#include "net/url_escape.h"

#ifndef TUNEVOLT_SERVICE_HOST
#error "TUNEVOLT_SERVICE_HOST must be defined by the build"
#endif
#ifndef TUNEVOLT_HOME_HOST
#error "TUNEVOLT_HOME_HOST must be defined by the build"
#endif

namespace {

// The roots carry no trailing slash, so every path appended to them starts with one.
constexpr const char kServiceRoot[] = "http://" TUNEVOLT_SERVICE_HOST;
constexpr const char kHomeRoot[] = "http://" TUNEVOLT_HOME_HOST;
constexpr const char kAdsScript[] = "/mp3/ads/ads.cgi";

}  // namespace

std::string SearchUrl(const std::string& installId, const std::string& query) {
  // The id is ours (generated at install time) and goes as it is; only the
  // user's text needs escaping.
  return std::string(kServiceRoot) + "/mp3/mp3.cgi?id=" + installId +
         "&q=" + CanonicalizeUrlText(query);
}

std::string VersionUrl() { return std::string(kHomeRoot) + "/VERSION"; }

std::string HomePageUrl() { return kHomeRoot; }

std::string HelpPageUrl() { return std::string(kHomeRoot) + "/help.html"; }

std::string AdBannerUrl() { return std::string(kServiceRoot) + kAdsScript; }

// Reuses the query-less form, so both ads URLs share one script path.
std::string AdBannerUrl(const std::string& query) {
  return AdBannerUrl() + "?q=" + CanonicalizeUrlText(query);
}

std::string FeedbackUrl(const std::string& feedback) {
  return std::string(kServiceRoot) + "/mp3/email/feedback.cgi?fb=" + CanonicalizeUrlText(feedback);
}

// An empty address still produces its parameter with no value, as in email2=&&email3=.
std::string InvitationUrl(const std::array<std::string, 4>& addresses, const std::string& name) {
  return std::string(kServiceRoot) + "/mp3/email/email.cgi?" +
         "email1=" + CanonicalizeUrlText(addresses[0]) +
         "&&email2=" + CanonicalizeUrlText(addresses[1]) +
         "&&email3=" + CanonicalizeUrlText(addresses[2]) +
         "&&email4=" + CanonicalizeUrlText(addresses[3]) + "&&name=" + CanonicalizeUrlText(name);
}
