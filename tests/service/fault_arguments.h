#pragma once
// Fault parsing fed from a plain table of query arguments, for tests.
#include "fault.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

inline FaultOrError ParseFaultArguments(const std::map<std::string, std::string>& arguments) {
  return ParseFault([&](std::string_view name) -> std::optional<std::string> {
    const auto found = arguments.find(std::string(name));
    if (found == arguments.end()) return std::nullopt;
    return found->second;
  });
}
