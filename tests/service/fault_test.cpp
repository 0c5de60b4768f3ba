#include "fault.h"
#include "fault_arguments.h"
#include "script.h"

#include <gtest/gtest.h>

#include <map>

namespace {

TEST(Fault, ParsesKindsAndTheirArguments) {
  const auto status = ParseFaultArguments({{"kind", "status"}, {"code", "404"}});
  ASSERT_TRUE(status.fault);
  EXPECT_EQ(status.fault->kind, FaultKind::Status);
  EXPECT_EQ(status.fault->status, 404);

  const auto drop = ParseFaultArguments({{"kind", "drop"}});
  ASSERT_TRUE(drop.fault);
  EXPECT_EQ(drop.fault->kind, FaultKind::Drop);
}

TEST(Fault, RefusesBadArguments) {
  const std::map<std::string, std::string> bad[] = {
      {},
      {{"kind", "bogus"}},
      {{"kind", "Status"}, {"code", "500"}},
      {{"kind", "status"}},
      {{"kind", "status"}, {"code", ""}},
      {{"kind", "status"}, {"code", "99"}},
      {{"kind", "status"}, {"code", "600"}},
      {{"kind", "status"}, {"code", "50x"}},
      {{"kind", "status"}, {"code", "+500"}},
  };
  for (const auto& arguments : bad) {
    const auto result = ParseFaultArguments(arguments);
    EXPECT_FALSE(result.fault);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(Script, FaultsAreKeyedByNormalizedHostAndExactPath) {
  Script script;
  script.SetFault("SEARCH.tunevolt.example:80", "/mp3/mp3.cgi", Fault{FaultKind::Status, 500});
  script.SetFault("files.example:8080", "/a%20b.mp3", Fault{FaultKind::Drop, 0});

  const auto search = script.FaultFor("search.tunevolt.example", "/mp3/mp3.cgi");
  ASSERT_TRUE(search);
  EXPECT_EQ(search->status, 500);
  EXPECT_TRUE(script.FaultFor("files.example:8080", "/a%20b.mp3"));

  EXPECT_FALSE(script.FaultFor("search.tunevolt.example", "/mp3/MP3.cgi"));
  EXPECT_FALSE(script.FaultFor("files.example", "/a%20b.mp3"));
  EXPECT_FALSE(script.FaultFor("files.example:8080", "/a b.mp3"));
}

TEST(Script, ResetForgetsEverythingScripted) {
  Script script;
  script.SetSearchBody(std::string("x\0y", 3));
  script.SetVersion("205");
  script.SetFault("h", "/p", Fault{FaultKind::Drop, 0});
  EXPECT_EQ(script.SearchBody(), std::string("x\0y", 3));
  EXPECT_EQ(script.Version(), "205");

  script.Reset();
  EXPECT_EQ(script.SearchBody(), Script::kDefaultSearchBody);
  EXPECT_EQ(script.Version(), "100");
  EXPECT_FALSE(script.FaultFor("h", "/p"));
}

}  // namespace
