/*
 * Checks InvitationFieldsProblem, which returns the message to show for an invitation form, or
 * nullopt when it may be sent.
 */
#include "community/invitation_check.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

namespace {

TEST(InvitationFieldsProblem, AddressesComeBeforeTheNameAndOnlyEmptinessCounts) {
  const std::optional<std::string> none;
  struct {
    const char* name;
    std::array<std::string, 4> addresses;
    std::string sender;
    std::optional<std::string> problem;
  } cases[] = {
      {"everything empty", {}, "", kNoAddressMessage},
      {"name only", {}, "Jo", kNoAddressMessage},
      {"an address, no name", {"", "a@b", "", ""}, "", kNoNameMessage},
      {"any one box will do", {"", "", "", "x"}, "Jo", none},
      {"blanks fill an address", {" ", "", "", ""}, "Jo", none},
      {"blanks fill the name", {"x", "", "", ""}, "  ", none},
      {"no at sign needed", {"not an address", "", "", ""}, "Jo", none},
  };
  // Addresses are checked first, so with none the name is never reported; any non-empty text, even
  // spaces or text with no @, passes.
  for (const auto& c : cases)
    EXPECT_EQ(InvitationFieldsProblem(c.addresses, c.sender), c.problem) << c.name;
}

}  // namespace
