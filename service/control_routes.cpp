#include "control_routes.h"

namespace {

void ok(httplib::Response& res) { answer_text(res, 200, "ok"); }

void set_fault(Script& script, const httplib::Request& req, httplib::Response& res) {
  const auto argument = [&req](std::string_view name) -> std::optional<std::string> {
    const std::string key(name);
    if (!req.has_param(key)) return std::nullopt;
    return req.get_param_value(key);
  };
  const auto host = argument("host");
  const auto path = argument("path");
  if (!host || host->empty() || !path || path->empty()) {
    answer_text(res, 400, "host and path are required\n");
    return;
  }
  const auto parsed = parse_fault(argument);
  if (!parsed.fault) {
    answer_text(res, 400, parsed.error + "\n");
    return;
  }
  script.set_fault(*host, *path, *parsed.fault);
  ok(res);
}

// The body is the file's exact bytes; the path is matched as on the wire.
void set_file(Script& script, const httplib::Request& req, httplib::Response& res) {
  const auto host = req.get_param_value("host");
  const auto path = req.get_param_value("path");
  if (host.empty() || path.empty() || path.front() != '/') {
    answer_text(res, 400, "host and a path starting with / are required\n");
    return;
  }
  script.set_file(host, path, req.body);
  ok(res);
}

}  // namespace

std::vector<ControlRoute> make_control_routes(Script& script, RequestLog& log) {
  return {
      {"POST", "/control/reset",
       [&script, &log](const httplib::Request&, httplib::Response& res) {
         script.reset();
         log.clear();
         ok(res);
       }},
      {"POST", "/control/search-body",
       [&script](const httplib::Request& req, httplib::Response& res) {
         script.set_search_body(req.body);
         ok(res);
       }},
      {"POST", "/control/version",
       [&script](const httplib::Request& req, httplib::Response& res) {
         script.set_version(req.body);
         ok(res);
       }},
      {"POST", "/control/fault",
       [&script](const httplib::Request& req, httplib::Response& res) {
         set_fault(script, req, res);
       }},
      {"POST", "/control/file",
       [&script](const httplib::Request& req, httplib::Response& res) {
         set_file(script, req, res);
       }},
      {"GET", "/control/log",
       [&log](const httplib::Request&, httplib::Response& res) {
         answer_text(res, 200, log.text());
       }},
  };
}
