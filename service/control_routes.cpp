/*
 * Builds the table of scripting endpoints, each a method, a path and a handler lambda. Each lambda
 * captures the shared Script, RequestLog or InUseCounter by reference, so those objects must
 * outlive the returned routes. Handlers check their query parameters first and answer 400 with a
 * one-line reason before touching the script, so a rejected request leaves the scripted state
 * unchanged. Accepted requests answer 200 "ok".
 */
#include "control_routes.h"

#include <chrono>

#include "number_text.h"

namespace {

void Ok(httplib::Response& res) { AnswerText(res, 200, "ok"); }

void SetFault(Script& script, const httplib::Request& req, httplib::Response& res) {
  // Parameter lookup is wrapped as a FaultArgument so ParseFault can tell a missing parameter
  // (nullopt) from one given empty.
  const auto argument = [&req](std::string_view name) -> std::optional<std::string> {
    const std::string key(name);
    if (!req.has_param(key)) return std::nullopt;
    return req.get_param_value(key);
  };
  const auto host = argument("host");
  const auto path = argument("path");
  // host and path are checked here because ParseFault reads only kind, that kind's own arguments
  // and attempts.
  if (!host || host->empty() || !path || path->empty()) {
    AnswerText(res, 400, "host and path are required\n");
    return;
  }
  const auto parsed = ParseFault(argument);
  if (!parsed.fault) {
    AnswerText(res, 400, parsed.error + "\n");
    return;
  }
  script.SetFault(*host, *path, *parsed.fault);
  Ok(res);
}

// The body is the file's exact bytes; the path is matched as on the wire.
void SetFile(Script& script, const httplib::Request& req, httplib::Response& res) {
  const auto host = req.get_param_value("host");
  const auto path = req.get_param_value("path");
  // A path without a leading slash could never equal a request target as it appears on the wire.
  if (host.empty() || path.empty() || path.front() != '/') {
    AnswerText(res, 400, "host and a path starting with / are required\n");
    return;
  }
  script.SetFile(host, path, req.body);
  Ok(res);
}

// The answer's bytes, and with delay_ms (up to a minute) how long each
// search waits before it gets them.
void SetSearchBody(Script& script, const httplib::Request& req, httplib::Response& res) {
  std::chrono::milliseconds delay{0};
  if (req.has_param("delay_ms")) {
    // A delay that ParseNumber rejects, such as 60001, is refused before anything is set. The body
    // and the delay therefore always change together.
    const auto parsed = ParseNumber<int>(req.get_param_value("delay_ms"), 0, 60'000);
    if (!parsed) {
      AnswerText(res, 400, "delay_ms must be 0 to 60000\n");
      return;
    }
    delay = std::chrono::milliseconds(*parsed);
  }
  script.SetSearchBody(req.body);
  script.SetSearchDelay(delay);
  Ok(res);
}

// A scripted file becomes a new version after so many more GETs: the body's
// bytes, or with an empty body, the old bytes each inverted.
void ChangeFile(Script& script, const httplib::Request& req, httplib::Response& res) {
  const auto host = req.get_param_value("host");
  const auto path = req.get_param_value("path");
  // Here attempts may be 0, unlike a fault's attempts, which must be at least 1.
  const auto attempts = ParseNumber<int>(req.get_param_value("attempts"), 0, kMaxAttempts);
  if (host.empty() || path.empty() || !attempts) {
    AnswerText(
        res, 400,
        "host, path and attempts=N (0 to " + std::to_string(kMaxAttempts) + ") are required\n");
    return;
  }
  std::optional<std::string> bytes;
  // An empty body is passed on as nullopt, which asks for the old bytes inverted. A file therefore
  // cannot be changed to zero bytes through this endpoint.
  if (!req.body.empty()) bytes = req.body;
  if (!script.ChangeFile(host, path, *attempts, std::move(bytes))) {
    AnswerText(res, 404, "no scripted file at that host and path\n");
    return;
  }
  Ok(res);
}

}  // namespace

std::vector<ControlRoute> MakeControlRoutes(Script& script, RequestLog& log,
                                            InUseCounter& openFileAnswers) {
  return {
      {"POST", "/control/reset",
       [&script, &log, &openFileAnswers](const httplib::Request&, httplib::Response& res) {
         // The scripted state and the log are cleared in one request, so a test starts from
         // nothing; for the counter, only ResetMost is called.
         script.Reset();
         log.Clear();
         openFileAnswers.ResetMost();
         Ok(res);
       }},
      {"POST", "/control/search-body",
       [&script](const httplib::Request& req, httplib::Response& res) {
         SetSearchBody(script, req, res);
       }},
      {"POST", "/control/version",
       [&script](const httplib::Request& req, httplib::Response& res) {
         script.SetVersion(req.body);
         Ok(res);
       }},
      {"POST", "/control/fault",
       [&script](const httplib::Request& req, httplib::Response& res) {
         SetFault(script, req, res);
       }},
      {"POST", "/control/file",
       [&script](const httplib::Request& req, httplib::Response& res) {
         SetFile(script, req, res);
       }},
      {"POST", "/control/change",
       [&script](const httplib::Request& req, httplib::Response& res) {
         ChangeFile(script, req, res);
       }},
      {"GET", "/control/file-connections",
       [&openFileAnswers](const httplib::Request&, httplib::Response& res) {
         // Two lines, e.g. "most 3\nnow 0\n": the most file answers open at once and how many are
         // open now.
         AnswerText(res, 200,
                    "most " + std::to_string(openFileAnswers.Most()) + "\nnow " +
                        std::to_string(openFileAnswers.Now()) + "\n");
       }},
      {"GET", "/control/log",
       [&log](const httplib::Request&, httplib::Response& res) {
         AnswerText(res, 200, log.Text());
       }},
  };
}
