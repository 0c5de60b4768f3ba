#pragma once

#include "in_use_counter.h"
#include "request_log.h"
#include "routes.h"
#include "script.h"

// The scripting endpoints; served only when the service runs with --control.
// openFileAnswers: the file hosts' answers in progress, whose most at once
// a test reads.
std::vector<ControlRoute> MakeControlRoutes(Script& script, RequestLog& log,
                                            InUseCounter& openFileAnswers);
