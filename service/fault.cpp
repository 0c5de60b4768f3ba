/*
 * Turns the arguments of a fault request into a Fault or a one-line error message. ParseKind reads
 * kind and only the arguments that kind uses, each range-checked. ParseFault then adds the
 * optional attempts limit that every kind accepts. Arguments come through the FaultArgument
 * callback, so parsing does not depend on how the request stores its parameters.
 */
#include "fault.h"

#include "number_text.h"

#include <limits>

namespace {

// Used as an upper bound that accepts any size_t value.
constexpr auto kAnySize = std::numeric_limits<std::size_t>::max();

// A missing argument is no number either.
template <typename Number>
std::optional<Number> ParseArgument(const std::optional<std::string>& text, Number low,
                                    Number high) {
  // Missing and malformed arguments both give nullopt, so one error message covers both cases.
  if (!text) return std::nullopt;
  return ParseNumber<Number>(*text, low, high);
}

bool IsAbsoluteHttpUrl(const std::optional<std::string>& text) {
  // Only http and https URLs are accepted. A space, CR or LF anywhere in the value rejects it,
  // since CR or LF would end a header line early.
  return text && (text->starts_with("http://") || text->starts_with("https://")) &&
         text->find_first_of(" \r\n") == std::string::npos;
}

}  // namespace

bool IsFileFault(const Fault& fault) {
  return fault.kind == FaultKind::NoLength || fault.kind == FaultKind::Trickle ||
         fault.kind == FaultKind::DropAfter || fault.kind == FaultKind::StallAfter;
}

namespace {

FaultOrError ParseKind(const FaultArgument& argument) {
  // A missing kind compares unequal to every string below, so it falls through to the final error.
  const auto kind = argument("kind");
  if (kind == "status") {
    // A status line carries exactly three digits.
    const auto status = ParseArgument<int>(argument("code"), 100, 599);
    if (!status) return {std::nullopt, "kind=status needs code=N with N from 100 to 599"};
    return {Fault{FaultKind::Status, *status}, {}};
  }
  if (kind == "drop") return {Fault{FaultKind::Drop, 0}, {}};
  // NoLength takes no status, so the default 0 stays.
  if (kind == "nolength") return {Fault{FaultKind::NoLength}, {}};
  if (kind == "trickle") {
    // At least one byte a step, so the answer always moves on; a minute
    // between steps is slower than any test needs.
    const auto bytes = ParseArgument<std::size_t>(argument("bytes"), 1, kAnySize);
    const auto ms = ParseArgument<int>(argument("ms"), 0, 60'000);
    if (!bytes || !ms)
      return {std::nullopt, "kind=trickle needs bytes=N (1 or more) and ms=M (0 to 60000)"};
    Fault fault(FaultKind::Trickle);
    fault.bytes = *bytes;
    fault.intervalMs = *ms;
    return {fault, {}};
  }
  if (kind == "dropafter" || kind == "stallafter") {
    // Unlike trickle, bytes=0 is allowed here: the cut then comes before the first body byte.
    const auto bytes = ParseArgument<std::size_t>(argument("bytes"), 0, kAnySize);
    if (!bytes) return {std::nullopt, "kind=" + *kind + " needs bytes=N"};
    Fault fault(kind == "dropafter" ? FaultKind::DropAfter : FaultKind::StallAfter);
    fault.bytes = *bytes;
    return {fault, {}};
  }
  if (kind == "redirect") {
    const auto location = argument("location");
    if (!IsAbsoluteHttpUrl(location))
      return {std::nullopt, "kind=redirect needs location=<absolute http or https URL>"};
    // Every redirect answers 302; no other status can be chosen.
    Fault fault(FaultKind::Redirect, 302);
    fault.location = *location;
    return {fault, {}};
  }
  return {std::nullopt,
          "kind must be status, drop, redirect, nolength, trickle, dropafter or stallafter"};
}

}  // namespace

FaultOrError ParseFault(const FaultArgument& argument) {
  auto parsed = ParseKind(argument);
  if (!parsed.fault) return parsed;
  // When attempts is absent, the fault keeps attempts 0 and meets every request. The range starts
  // at 1 so that 0 keeps that meaning.
  if (const auto attempts = argument("attempts")) {
    const auto count = ParseNumber<int>(*attempts, 1, kMaxAttempts);
    if (!count)
      return {std::nullopt, "attempts=N needs N from 1 to " + std::to_string(kMaxAttempts)};
    parsed.fault->attempts = *count;
  }
  return parsed;
}
