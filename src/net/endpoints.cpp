#include "net/endpoints.h"

#include "net/url_escape.h"

#ifndef TUNEVOLT_SERVICE_HOST
#error "TUNEVOLT_SERVICE_HOST must be defined by the build"
#endif
#ifndef TUNEVOLT_HOME_HOST
#error "TUNEVOLT_HOME_HOST must be defined by the build"
#endif

namespace {

constexpr const char kServiceRoot[] = "http://" TUNEVOLT_SERVICE_HOST;

}  // namespace

std::string SearchUrl(const std::string& installId, const std::string& query) {
  // The id is ours (generated at install time) and goes as it is; only the
  // user's text needs escaping.
  return std::string(kServiceRoot) + "/mp3/mp3.cgi?id=" + installId +
         "&q=" + CanonicalizeUrlText(query);
}
