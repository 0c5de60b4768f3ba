#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a scripted fault does to the requests it matches. File faults (no
// length, trickle, drop after N bytes, redirect) join this list with their
// own arguments in Fault and their own branch in parse_fault.
enum class FaultKind {
    Status,  // answer with the given status and a short body
    Drop,    // close the connection before sending any byte of a response
};

struct Fault {
    FaultKind kind = FaultKind::Status;
    int status = 0;
};

struct FaultOrError {
    std::optional<Fault> fault;
    std::string error;
};

// Looks up one argument of the control request by name.
using FaultArgument = std::function<std::optional<std::string>(std::string_view name)>;

FaultOrError parse_fault(const FaultArgument& argument);
