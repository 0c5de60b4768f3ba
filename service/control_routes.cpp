#include "control_routes.h"

#include <chrono>

#include "number_text.h"

namespace {

void Ok(httplib::Response& res) { AnswerText(res, 200, "ok"); }

void SetFault(Script& script, const httplib::Request& req, httplib::Response& res) {
  const auto argument = [&req](std::string_view name) -> std::optional<std::string> {
    const std::string key(name);
    if (!req.has_param(key)) return std::nullopt;
    return req.get_param_value(key);
  };
  const auto host = argument("host");
  const auto path = argument("path");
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

}  // namespace

std::vector<ControlRoute> MakeControlRoutes(Script& script, RequestLog& log) {
  return {
      {"POST", "/control/reset",
       [&script, &log](const httplib::Request&, httplib::Response& res) {
         script.Reset();
         log.Clear();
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
      {"GET", "/control/log",
       [&log](const httplib::Request&, httplib::Response& res) {
         AnswerText(res, 200, log.Text());
       }},
  };
}
