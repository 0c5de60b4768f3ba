#pragma once

#include "library.h"
#include "options.h"
#include "rate_limiter.h"
#include "routes.h"
#include "script.h"

// The scripts of the service host and the home-site host. Adding one is
// adding a line here. library is null unless the service runs in library
// mode.
std::vector<ProxyRoute> MakeProxyRoutes(const Options& options, const Script& script,
                                        Library* library, RateLimiter& limiter);
