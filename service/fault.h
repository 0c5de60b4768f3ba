#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// What a scripted fault does to the requests it matches.
enum class FaultKind {
  Status,    // answer with the given status and a short body
  Drop,      // close the connection before sending any byte of a response
  Redirect,  // 302 to location
  // These change how a served file's bytes go out (file_host.h); where no
  // file is served they answer 404.
  NoLength,    // chunked, with no Content-Length
  Trickle,     // bytes at a time, intervalMs apart, with the full length announced
  DropAfter,   // the full length announced, bytes of the body sent, then the connection dropped
  StallAfter,  // the full length announced, bytes of the body sent, then nothing more while
               // the client keeps the connection open
};

struct Fault {
  // Fault{kind, status} as before file faults came; their arguments are
  // set by name.
  Fault(FaultKind kind = FaultKind::Status, int status = 0) : kind(kind), status(status) {}

  FaultKind kind;
  int status;
  std::size_t bytes = 0;  // Trickle: per step; DropAfter, StallAfter: sent before it
  int intervalMs = 0;     // Trickle
  std::string location;   // Redirect
  // 0: every request meets the fault. N: only the next N GETs do (a client
  // retrying sees it fail N times, then succeed); other methods pass by.
  int attempts = 0;
};

// The most GETs a fault can be limited to.
constexpr int kMaxAttempts = 1'000'000;

// True for the kinds that need a file to work on.
bool IsFileFault(const Fault& fault);

struct FaultOrError {
  std::optional<Fault> fault;
  std::string error;
};

// Looks up one argument of the control request by name.
using FaultArgument = std::function<std::optional<std::string>(std::string_view name)>;

// kind and its arguments, and the optional attempts=N of every kind.
FaultOrError ParseFault(const FaultArgument& argument);
