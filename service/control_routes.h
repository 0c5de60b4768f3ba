#pragma once

#include "request_log.h"
#include "routes.h"
#include "script.h"

// The scripting endpoints; served only when the service runs with --control.
std::vector<ControlRoute> MakeControlRoutes(Script& script, RequestLog& log);
