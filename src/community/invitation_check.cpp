/*
 * Returns the first problem in the invitation fields, or nothing: with all four addresses empty
 * that is kNoAddressMessage, even when the name is empty too.
 */
#include "community/invitation_check.h"

#include <algorithm>

std::optional<std::string> InvitationFieldsProblem(const std::array<std::string, 4>& addresses,
                                                   const std::string& name) {
  const bool noAddress = std::all_of(addresses.begin(), addresses.end(),
                                     [](const std::string& address) { return address.empty(); });
  if (noAddress) return kNoAddressMessage;
  if (name.empty()) return kNoNameMessage;
  return std::nullopt;
}
