#pragma once

#include "in_use_counter.h"
#include "request_log.h"
#include "routes.h"
#include "script.h"

// The scripting endpoints; served only when the service runs with --control.
// Requests in origin form to the service's own port; host and path name a
// proxied URL as it appears on the wire (path still escaped, no query):
//   POST /control/reset                 forget everything scripted and the log;
//                                       the most open file answers starts again
//   POST /control/search-body           body: the next searches' exact answer
//   POST /control/version               body: the version file's text
//   POST /control/file?host=H&path=P    body: the file's exact bytes
//   POST /control/fault?host=H&path=P&kind=K[&attempts=N]
//        K: status&code=C, drop, redirect&location=URL, nolength,
//           trickle&bytes=B&ms=M, dropafter&bytes=B, stallafter&bytes=B;
//        attempts=N: only the next N GETs meet it
//   POST /control/change?host=H&path=P&attempts=N
//                                       body: the new bytes (none: each old byte inverted)
//   GET  /control/file-connections      "most N\nnow M\n": file answers open at once
//   GET  /control/log                   the request log (request_log.h)
// openFileAnswers: the file hosts' answers in progress, whose most at once
// a test reads.
std::vector<ControlRoute> MakeControlRoutes(Script& script, RequestLog& log,
                                            InUseCounter& openFileAnswers);
