/*
 * Checks ParseCommandLine's result. On success options holds the values; on a usage error options
 * is empty, help is false, and message names the offending argument and includes usage text.
 * --help gives no options but sets help.
 */
#include "options.h"

#include <gtest/gtest.h>

namespace {

TEST(Options, DefaultsWhenNothingIsGiven) {
  const auto parsed = ParseCommandLine({});
  ASSERT_TRUE(parsed.options) << parsed.message;
  EXPECT_EQ(parsed.options->bindAddress, "127.0.0.1");
  EXPECT_EQ(parsed.options->port, 0);
  // The default hosts come from compile-time macros, so the expectations follow whatever the build
  // defines.
  EXPECT_EQ(parsed.options->serviceHost, TUNEVOLT_SERVICE_HOST);
  EXPECT_EQ(parsed.options->homeHost, TUNEVOLT_HOME_HOST);
  EXPECT_FALSE(parsed.options->control);
  EXPECT_TRUE(parsed.options->portFile.empty());
  EXPECT_TRUE(parsed.options->logFile.empty());
  EXPECT_EQ(parsed.options->searchCacheMegabytes, 32);
}

TEST(Options, ReadsEveryOptionInBothSpellings) {
  const auto parsed =
      ParseCommandLine({"--bind", "0.0.0.0", "--port=8081", "--port-file", "/tmp/p",
                        "--service-host=Search.Example:80", "--home-host", "home.example:81",
                        "--control", "--log=/tmp/l", "--search-cache-mb=0"});
  ASSERT_TRUE(parsed.options) << parsed.message;
  EXPECT_EQ(parsed.options->bindAddress, "0.0.0.0");
  EXPECT_EQ(parsed.options->port, 8081);
  EXPECT_EQ(parsed.options->portFile, "/tmp/p");
  // The service host is lower-cased and loses its :80, while the home host keeps its :81
  // unchanged.
  EXPECT_EQ(parsed.options->serviceHost, "search.example");
  EXPECT_EQ(parsed.options->homeHost, "home.example:81");
  EXPECT_TRUE(parsed.options->control);
  EXPECT_EQ(parsed.options->logFile, "/tmp/l");
  // Zero is accepted as a cache size.
  EXPECT_EQ(parsed.options->searchCacheMegabytes, 0);
}

TEST(Options, UsageErrorsNameTheCulprit) {
  const struct {
    std::vector<std::string> args;
    const char* named;
  } cases[] = {
      {{"--verbose"}, "--verbose"},
      {{"--control=yes"}, "--control=yes"},
      {{"-p", "80"}, "-p"},
      {{"--port"}, "--port"},
      {{"--port", "65536"}, "65536"},
      {{"--port", "-1"}, "-1"},
      {{"--port="}, "--port"},
      {{"--port", "80x"}, "80x"},
      {{"--service-host="}, "host"},
      {{"--search-cache-mb", "65537"}, "65537"},
      {{"--search-cache-mb", "lots"}, "lots"},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseCommandLine(c.args);
    EXPECT_FALSE(parsed.options) << c.named;
    EXPECT_FALSE(parsed.help);
    EXPECT_NE(parsed.message.find(c.named), std::string::npos) << parsed.message;
    EXPECT_NE(parsed.message.find("usage:"), std::string::npos);
  }
}

TEST(Options, HelpIsNotAnError) {
  // --help wins even after valid options: no options are returned.
  const auto parsed = ParseCommandLine({"--port", "1", "--help"});
  EXPECT_FALSE(parsed.options);
  EXPECT_TRUE(parsed.help);
}

}  // namespace
