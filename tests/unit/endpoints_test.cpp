#include "net/endpoints.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(SearchUrl, PutsTheIdAndTheEscapedQueryOnTheServiceHost) {
  const std::string root = std::string("http://") + TUNEVOLT_SERVICE_HOST + "/mp3/mp3.cgi?id=";
  struct {
    std::string id, query, tail;
  } cases[] = {
      {"ABC123", "two words", "ABC123&q=two%20words"},
      {"ABC123", "", "ABC123&q="},
      {"7", "a&id=evil#x", "7&q=a%26id%3Devil%23x"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SearchUrl(c.id, c.query), root + c.tail) << c.query;
  }
}

}  // namespace
