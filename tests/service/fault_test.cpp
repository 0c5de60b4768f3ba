#include "fault.h"
#include "fault_arguments.h"
#include "in_use_counter.h"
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

TEST(Fault, AnyKindCanBeLimitedToSoManyAttempts) {
  const struct {
    std::map<std::string, std::string> arguments;
    FaultKind kind;
    int attempts;
  } good[] = {
      {{{"kind", "stallafter"}, {"bytes", "1000"}}, FaultKind::StallAfter, 0},
      {{{"kind", "stallafter"}, {"bytes", "0"}, {"attempts", "3"}}, FaultKind::StallAfter, 3},
      {{{"kind", "dropafter"}, {"bytes", "10"}, {"attempts", "1"}}, FaultKind::DropAfter, 1},
      {{{"kind", "status"}, {"code", "503"}, {"attempts", "2"}}, FaultKind::Status, 2},
      {{{"kind", "drop"}, {"attempts", "1000000"}}, FaultKind::Drop, 1000000},
  };
  for (const auto& c : good) {
    const auto parsed = ParseFaultArguments(c.arguments);
    ASSERT_TRUE(parsed.fault) << parsed.error;
    EXPECT_EQ(parsed.fault->kind, c.kind);
    EXPECT_EQ(parsed.fault->attempts, c.attempts);
  }
  EXPECT_TRUE(IsFileFault(*ParseFaultArguments(good[0].arguments).fault));

  const std::map<std::string, std::string> bad[] = {
      {{"kind", "stallafter"}},
      {{"kind", "stallafter"}, {"bytes", "x"}},
      {{"kind", "dropafter"}, {"bytes", "1"}, {"attempts", "0"}},
      {{"kind", "dropafter"}, {"bytes", "1"}, {"attempts", "-1"}},
      {{"kind", "dropafter"}, {"bytes", "1"}, {"attempts", ""}},
      {{"kind", "dropafter"}, {"bytes", "1"}, {"attempts", "2x"}},
      {{"kind", "drop"}, {"attempts", "1000001"}},
  };
  for (const auto& arguments : bad) {
    const auto result = ParseFaultArguments(arguments);
    EXPECT_FALSE(result.fault);
    EXPECT_FALSE(result.error.empty());
  }
}

TEST(Script, LimitedFaultMeetsOnlyThatManyGetsAndLetsOtherMethodsPass) {
  Script script;
  Fault fault(FaultKind::DropAfter);
  fault.bytes = 5;
  fault.attempts = 2;
  script.SetFault("files.example", "/a.mp3", fault);
  EXPECT_FALSE(script.FaultFor("files.example", "/a.mp3", false));  // a HEAD
  EXPECT_TRUE(script.FaultFor("files.example", "/a.mp3", true));
  EXPECT_FALSE(script.FaultFor("files.example", "/a.mp3", false));
  EXPECT_TRUE(script.FaultFor("files.example", "/a.mp3", true));
  EXPECT_FALSE(script.FaultFor("files.example", "/a.mp3", true));
  EXPECT_FALSE(script.FaultFor("files.example", "/a.mp3", true));

  // Without a limit, every request meets it, whatever its method.
  fault.attempts = 0;
  script.SetFault("files.example", "/a.mp3", fault);
  for (const bool attempt : {true, false, true, true})
    EXPECT_TRUE(script.FaultFor("files.example", "/a.mp3", attempt));
}

TEST(Script, ChangedFileIsANewVersionOnceItsAttemptsAreOver) {
  Script script;
  EXPECT_FALSE(script.ChangeFile("h", "/a.mp3", 1, std::nullopt));

  script.SetFile("h", "/a.mp3", std::string("\x00\x01\xfe", 3));
  const auto first = script.FileFor("h", "/a.mp3");
  ASSERT_TRUE(script.ChangeFile("H:80", "/a.mp3", 2, std::nullopt));
  // Requests that are no attempts (HEAD) see the file as it is.
  EXPECT_EQ(script.FileFor("h", "/a.mp3", false), first);
  EXPECT_EQ(script.FileFor("h", "/a.mp3", true), first);
  EXPECT_EQ(script.FileFor("h", "/a.mp3", true), first);  // the second attempt, then the change
  const auto changed = script.FileFor("h", "/a.mp3", false);
  ASSERT_TRUE(changed);
  EXPECT_EQ(changed->bytes, std::string("\xff\xfe\x01", 3));
  EXPECT_NE(changed->etag, first->etag);
  EXPECT_GT(changed->modified, first->modified);
  EXPECT_EQ(script.FileFor("h", "/a.mp3", true), changed);

  // Given bytes, and at once for 0 attempts.
  ASSERT_TRUE(script.ChangeFile("h", "/a.mp3", 0, std::string("new")));
  const auto given = script.FileFor("h", "/a.mp3");
  EXPECT_EQ(given->bytes, "new");
  EXPECT_NE(given->etag, changed->etag);
  EXPECT_GT(given->modified, changed->modified);

  // Putting the file again forgets a change still to come; so does a reset.
  ASSERT_TRUE(script.ChangeFile("h", "/a.mp3", 1, std::string("later")));
  script.SetFile("h", "/a.mp3", "put");
  script.FileFor("h", "/a.mp3", true);
  EXPECT_EQ(script.FileFor("h", "/a.mp3", true)->bytes, "put");
  ASSERT_TRUE(script.ChangeFile("h", "/a.mp3", 1, std::string("later")));
  script.Reset();
  EXPECT_FALSE(script.FileFor("h", "/a.mp3", true));
  script.SetFile("h", "/a.mp3", "again");
  script.FileFor("h", "/a.mp3", true);
  EXPECT_EQ(script.FileFor("h", "/a.mp3", true)->bytes, "again");
}

TEST(InUseCounter, RemembersTheMostAtOnceUntilReset) {
  InUseCounter counter;
  {
    const auto a = counter.Hold();
    auto b = counter.Hold();
    const auto copyOfB = b;
    EXPECT_EQ(counter.Now(), 2u);
    b.reset();
    EXPECT_EQ(counter.Now(), 2u);  // a copy still holds it
  }
  EXPECT_EQ(counter.Now(), 0u);
  EXPECT_EQ(counter.Most(), 2u);
  const auto held = counter.Hold();
  counter.ResetMost();
  EXPECT_EQ(counter.Most(), 1u);
  const auto more = counter.Hold();
  EXPECT_EQ(counter.Most(), 2u);
}

}  // namespace
