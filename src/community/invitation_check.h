#pragma once
// What must be filled in before the tell-a-friend dialog sends anything.
#include <array>
#include <optional>
#include <string>

inline constexpr const char kNoAddressMessage[] =
    "Please Enter at least one email address of a friend in the form boxes";
inline constexpr const char kNoNameMessage[] =
    "Please Enter your name (this is who the email will be from)";

// The message for the first thing missing, or nothing when the invitation can
// go. The addresses come first: with everything empty, only they are asked
// for. Only emptiness counts: blanks fill a field, and an address needs no
// at sign.
std::optional<std::string> InvitationFieldsProblem(const std::array<std::string, 4>& addresses,
                                                   const std::string& name);
