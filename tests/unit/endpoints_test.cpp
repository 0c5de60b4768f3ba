/*
 * Checks the URL builders against exact strings. Each URL starts at one of the two configured
 * hosts, and every user-supplied part is percent-escaped so that it cannot add or alter query
 * parameters.
 */
#include "urls/endpoints.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

TEST(SearchUrl, PutsTheIdAndTheEscapedQueryOnTheServiceHost) {
  // The expected prefix uses the same host macro as the code, so each row holds only the part
  // after id=.
  const std::string root = std::string("http://") + TUNEVOLT_SERVICE_HOST + "/mp3/mp3.cgi?id=";
  struct {
    std::string id, query, tail;
  } cases[] = {
      {"ABC123", "two words", "ABC123&q=two%20words"},
      {"ABC123", "", "ABC123&q="},
      {"7", "a&id=evil#x", "7&q=a%26id%3Devil%23x"},
  };
  // The third row shows &, = and # escaped, so a query can add neither a second id nor a fragment.
  for (const auto& c : cases) {
    EXPECT_EQ(SearchUrl(c.id, c.query), root + c.tail) << c.query;
  }
}

const std::string kService = std::string("http://") + TUNEVOLT_SERVICE_HOST;
const std::string kHome = std::string("http://") + TUNEVOLT_HOME_HOST;

TEST(HomeSiteUrls, VersionFileHomePageWithNoPathAndHelpPage) {
  EXPECT_EQ(VersionUrl(), kHome + "/VERSION");
  EXPECT_EQ(HomePageUrl(), kHome);
  EXPECT_EQ(HelpPageUrl(), kHome + "/help.html");
}

TEST(AdBannerUrl, HasNoQueryAtStartUpAndTheEscapedSearchAfterwards) {
  EXPECT_EQ(AdBannerUrl(), kService + "/mp3/ads/ads.cgi");
  EXPECT_EQ(AdBannerUrl("two words"), kService + "/mp3/ads/ads.cgi?q=two%20words");
  // An empty search still says so.
  EXPECT_EQ(AdBannerUrl(""), kService + "/mp3/ads/ads.cgi?q=");
}

// Carriage return and line feed become %0D%0A, so feedback of several lines still fits in one
// parameter.
TEST(FeedbackUrl, CarriesTheWholeTextEscapedInItsOneParameter) {
  const std::string root = kService + "/mp3/email/feedback.cgi?fb=";
  struct {
    std::string text, tail;
  } cases[] = {
      {"", ""},
      {"Great app\r\nthanks", "Great%20app%0D%0Athanks"},
      {"a&fb=b", "a%26fb%3Db"},
  };
  for (const auto& c : cases) EXPECT_EQ(FeedbackUrl(c.text), root + c.tail) << c.text;
}

// The fields are joined by a doubled &&, every field appears even when it is empty, and the @ of
// an address is escaped to %40.
TEST(InvitationUrl, AlwaysSendsAllFiveFieldsWithDoubledAmpersands) {
  const std::string root = kService + "/mp3/email/email.cgi?";
  struct {
    std::array<std::string, 4> addresses;
    std::string name, query;
  } cases[] = {
      {{"", "", "", "a@b.example"},
       "Jo Smith",
       "email1=&&email2=&&email3=&&email4=a%40b.example&&name=Jo%20Smith"},
      {{"1", "2", "3", "4"}, "n", "email1=1&&email2=2&&email3=3&&email4=4&&name=n"},
      {{"", "", "", ""}, "", "email1=&&email2=&&email3=&&email4=&&name="},
      {{"x&email2=y", "", "", ""},
       "=",
       "email1=x%26email2%3Dy&&email2=&&email3=&&email4=&&name=%3D"},
  };
  for (const auto& c : cases) EXPECT_EQ(InvitationUrl(c.addresses, c.name), root + c.query);
}

}  // namespace
