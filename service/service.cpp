#include "service.h"

#include "connection_drop.h"
#include "control_routes.h"
#include "proxy_routes.h"

#include <chrono>
#include <stdexcept>
#include <thread>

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

// Indexes the folder before the service listens, so the first search
// already sees every file.
std::unique_ptr<Library> OpenLibrary(const Options& options) {
  if (options.libraryDir.empty()) return nullptr;
  return std::make_unique<Library>(
      LibraryOptions{options.libraryDir, options.libraryDb, "http://" + options.filesHost + "/"});
}

constexpr std::size_t kConnectionThreads = 64;

}  // namespace

Service::Service(Options options)
    : m_options(std::move(options)),
      m_log(m_options.logFile),
      m_library(OpenLibrary(m_options)),
      m_proxyRoutes(MakeProxyRoutes(m_options, m_script, m_library.get())),
      m_files(m_script, m_options.filesDir, m_options.filesHost) {
  if (m_options.control) m_controlRoutes = MakeControlRoutes(m_script, m_log);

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

  // httplib gives every connection a thread of its pool until the
  // connection closes, idle keep-alive time included, and Wine's WinInet
  // opens a fresh connection for each download and leaves the old one
  // open: with the default eight threads, a run of downloads left every
  // other request waiting for a keep-alive timeout.
  m_server.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  // Small answers on a kept-alive connection would otherwise wait for the
  // delayed acknowledgement of the previous one (about 40 ms each).
  m_server.set_tcp_nodelay(true);

  if (m_options.port == 0)
    m_port = m_server.bind_to_any_port(m_options.bindAddress);
  else if (m_server.bind_to_port(m_options.bindAddress, m_options.port))
    m_port = m_options.port;
  if (m_port <= 0)
    throw std::runtime_error("cannot listen on " + m_options.bindAddress + " port " +
                             std::to_string(m_options.port));
}

void Service::Run() {
  m_server.listen_after_bind();
  m_runEnded = true;
}

void Service::Stop() {
  // httplib's stop() does nothing until its loop runs, and a SIGTERM can
  // arrive right after the port file appears, before the loop has started.
  while (!m_server.is_running() && !m_runEnded)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  m_server.stop();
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
                             req.get_header_value("User-Agent")));

  const auto authority = target.Authority();
  // Whatever the answer will be: the request has reached the service.
  if (m_library && authority == m_options.serviceHost) {
    const auto queryStart = target.pathAndQuery.find('?');
    if (queryStart != std::string::npos)
      m_library->RecordIfCommunity(target.path, target.pathAndQuery.substr(queryStart + 1));
  }
  const auto fault = m_script.FaultFor(authority, target.path);
  if (fault && !IsFileFault(*fault)) {
    ApplyFault(*fault, req, res);
    return;
  }
  for (const auto& route : m_proxyRoutes) {
    if (route.authority == authority && route.path == target.path) {
      route.handler(req, res);
      return;
    }
  }
  if (m_files.Serve(authority, target.path, fault, req, res)) return;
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
