#include "service.h"

#include "connection_drop.h"
#include "control_routes.h"
#include "proxy_routes.h"

#include <chrono>
#include <iostream>
#include <stdexcept>

namespace {

void NotFound(httplib::Response& res) { AnswerText(res, 404, "not found\n"); }

void ApplyFault(const Fault& fault, const httplib::Request& req, httplib::Response& res) {
  switch (fault.kind) {
    case FaultKind::Status:
      AnswerText(res, fault.status, "scripted status " + std::to_string(fault.status) + "\n");
      return;
    case FaultKind::Drop:
      // Should the socket not be found, a 500 at least fails the test loudly.
      if (!DropConnection(req)) AnswerText(res, 500, "could not drop the connection\n");
      return;
    case FaultKind::Redirect:
      res.set_redirect(fault.location, fault.status);
      return;
    case FaultKind::NoLength:
    case FaultKind::Trickle:
    case FaultKind::DropAfter:
    case FaultKind::StallAfter:
      // Shapes a file's answer; FileHost applies it.
      return;
  }
}

// A request sent to the service under one of its host names rather than to
// it as a proxy, as on a server that users reach: "GET /mp3/mp3.cgi?..."
// with "Host: search.example.org". The scripting paths stay the tests'.
std::optional<ProxyTarget> DirectTarget(const httplib::Request& req) {
  const auto host = req.get_header_value("Host");
  if (host.empty() || !req.target.starts_with('/') || req.target.starts_with("/control/"))
    return std::nullopt;
  return SplitProxyTarget("http://" + host + req.target);
}

// Indexes the folder before the service answers, so the first search
// already sees every file.
std::unique_ptr<Library> OpenLibrary(const Options& options) {
  if (options.libraryDb.empty()) return nullptr;
  const auto filesUrl =
      options.filesBaseUrl.empty() ? "http://" + options.filesHost + "/" : options.filesBaseUrl;
  return std::make_unique<Library>(
      LibraryOptions{options.libraryDir, options.libraryDb, filesUrl, options.followSymlinks,
                     static_cast<std::size_t>(options.searchCacheMegabytes) << 20});
}

HttpServerLimits LimitsFor(const Options& options) {
  HttpServerLimits limits;
  // The tests put whole files and answers through the control endpoints.
  if (options.control) {
    limits.maxBodyBytes = std::size_t{1} << 30;
    limits.requestDeadline = std::chrono::seconds(60);
  }
  return limits;
}

// The library folder is looked at before anything else, so a mistyped
// folder is the error shown, not a port or a database made in vain.
const Options& FolderChecked(const Options& options) {
  if (!options.libraryDir.empty()) CheckLibraryFolder(options.libraryDir);
  return options;
}

}  // namespace

Service::Service(Options options)
    : m_options(FolderChecked(options)),
      m_server(LimitsFor(m_options)),
      m_port(m_server.Listen(m_options.bindAddress, m_options.port)),
      m_log(m_options.logFile, m_options.control),
      m_accessLog(m_options.accessLog),
      m_library(OpenLibrary(m_options)),
      m_proxyRoutes(MakeProxyRoutes(m_options, m_script, m_library.get(), m_communityLimiter)),
      // Files served by another server are not served here as well.
      m_files(m_script, m_options.filesBaseUrl.empty() ? m_library.get() : nullptr,
              m_options.filesHost, m_openFileAnswers) {
  if (m_options.control) m_controlRoutes = MakeControlRoutes(m_script, m_log, m_openFileAnswers);

  // Absolute-form targets arrive whole in req.path, which no pattern of
  // ours could sensibly route, so every method goes to one handler that
  // routes by host itself. "[\s\S]" because "." stops at a decoded newline.
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    Handle(req, res);
  };
  const std::string any = R"([\s\S]*)";
  m_server.Get(any, handler);
  m_server.Post(any, handler);
  m_server.Put(any, handler);
  m_server.Patch(any, handler);
  m_server.Delete(any, handler);
  m_server.Options(any, handler);
  m_server.SetRecordSink([this](const RequestRecord& record) { m_accessLog.Write(record); });
}

void Service::Run() { m_server.Run(); }

void Service::Stop() {
  m_files.Stop();
  m_server.Shutdown();
}

void Service::Refresh() {
  m_accessLog.Reopen();
  if (!m_library || !m_library->HasFolder()) return;
  try {
    const auto report = m_library->Rescan();
    std::cerr << "tunevolt-service: " << DescribeIndex(report, m_options.libraryDir) << "\n";
  } catch (const std::exception& error) {
    std::cerr << "tunevolt-service: the index stays as it was: " << error.what() << "\n";
  }
}

void Service::Handle(const httplib::Request& req, httplib::Response& res) {
  // req.target is the request line's target untouched; req.path and
  // req.params are already percent-decoded.
  if (const auto target = SplitProxyTarget(req.target))
    HandleProxied(*target, req, res);
  else if (const auto direct = DirectTarget(req))
    HandleProxied(*direct, req, res);
  else
    HandleControl(req, res);
}

void Service::HandleProxied(const ProxyTarget& target, const httplib::Request& req,
                            httplib::Response& res) {
  m_log.Append(FormatLogLine(req.method, req.target, target.NormalizedUrl(),
                             req.get_header_value("User-Agent"), req.get_header_value("Range"),
                             req.get_header_value("If-Range")));

  const auto authority = target.Authority();
  const bool attempt = req.method == "GET";
  const auto fault = m_script.FaultFor(authority, target.path, attempt);
  if (fault && !IsFileFault(*fault)) {
    // A GET that meets a status, drop or redirect is still an attempt at
    // a scripted file there: it counts towards the file's change.
    if (attempt) m_script.FileFor(authority, target.path, true);
    ApplyFault(*fault, req, res);
    return;
  }
  if (m_files.Serve(authority, target.path, fault, req, res)) return;
  // Every script and page here is only read.
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    AnswerText(res, 405, "method not allowed\n");
    return;
  }
  for (const auto& route : m_proxyRoutes) {
    if (route.authority == authority && route.path == target.path) {
      route.handler(req, res);
      return;
    }
  }
  NotFound(res);
}

void Service::HandleControl(const httplib::Request& req, httplib::Response& res) {
  // HEAD reaches us through the GET registration.
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  for (const auto& route : m_controlRoutes) {
    if (route.method == method && route.path == req.path) {
      route.handler(req, res);
      return;
    }
  }
  NotFound(res);
}
