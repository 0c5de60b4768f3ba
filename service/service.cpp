#include "service.h"

#include "connection_drop.h"
#include "control_routes.h"
#include "proxy_routes.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace {

void not_found(httplib::Response& res) { answer_text(res, 404, "not found\n"); }

void apply_fault(const Fault& fault, const httplib::Request& req, httplib::Response& res) {
  switch (fault.kind) {
    case FaultKind::Status:
      answer_text(res, fault.status, "scripted status " + std::to_string(fault.status) + "\n");
      return;
    case FaultKind::Drop:
      // Should the socket not be found, a 500 at least fails the test loudly.
      if (!drop_connection(req)) answer_text(res, 500, "could not drop the connection\n");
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
std::optional<ProxyTarget> direct_target(const httplib::Request& req) {
  const auto host = req.get_header_value("Host");
  if (host.empty() || !req.target.starts_with('/') || req.target.starts_with("/control/"))
    return std::nullopt;
  return split_proxy_target("http://" + host + req.target);
}

// Indexes the folder before the service listens, so the first search
// already sees every file.
std::unique_ptr<Library> open_library(const Options& options) {
  if (options.library_dir.empty()) return nullptr;
  return std::make_unique<Library>(LibraryOptions{options.library_dir, options.library_db,
                                                  "http://" + options.files_host + "/"});
}

constexpr std::size_t kConnectionThreads = 64;

}  // namespace

Service::Service(Options options)
    : options_(std::move(options)),
      log_(options_.log_file),
      library_(open_library(options_)),
      proxy_routes_(make_proxy_routes(options_, script_, library_.get())),
      files_(script_, options_.files_dir, options_.files_host) {
  if (options_.control) control_routes_ = make_control_routes(script_, log_);

  // Absolute-form targets arrive whole in req.path, which no pattern of
  // ours could sensibly route, so every method goes to one handler that
  // routes by host itself. "[\s\S]" because "." stops at a decoded newline.
  const auto handler = [this](const httplib::Request& req, httplib::Response& res) {
    handle(req, res);
  };
  const std::string any = R"([\s\S]*)";
  server_.Get(any, handler);
  server_.Post(any, handler);
  server_.Put(any, handler);
  server_.Patch(any, handler);
  server_.Delete(any, handler);
  server_.Options(any, handler);

  // httplib gives every connection a thread of its pool until the
  // connection closes, idle keep-alive time included, and Wine's WinInet
  // opens a fresh connection for each download and leaves the old one
  // open: with the default eight threads, a run of downloads left every
  // other request waiting for a keep-alive timeout.
  server_.new_task_queue = [] { return new httplib::ThreadPool(kConnectionThreads); };
  // Small answers on a kept-alive connection would otherwise wait for the
  // delayed acknowledgement of the previous one (about 40 ms each).
  server_.set_tcp_nodelay(true);

  if (options_.port == 0)
    port_ = server_.bind_to_any_port(options_.bind_address);
  else if (server_.bind_to_port(options_.bind_address, options_.port))
    port_ = options_.port;
  if (port_ <= 0)
    throw std::runtime_error("cannot listen on " + options_.bind_address + " port " +
                             std::to_string(options_.port));
}

void Service::run() {
  server_.listen_after_bind();
  run_ended_ = true;
}

void Service::stop() {
  // httplib's stop() does nothing until its loop runs, and a SIGTERM can
  // arrive right after the port file appears, before the loop has started.
  while (!server_.is_running() && !run_ended_)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  server_.stop();
}

void Service::handle(const httplib::Request& req, httplib::Response& res) {
  // req.target is the request line's target untouched; req.path and
  // req.params are already percent-decoded.
  if (const auto target = split_proxy_target(req.target))
    handle_proxied(*target, req, res);
  else if (const auto direct = direct_target(req))
    handle_proxied(*direct, req, res);
  else
    handle_control(req, res);
}

void Service::handle_proxied(const ProxyTarget& target, const httplib::Request& req,
                             httplib::Response& res) {
  log_.append(format_log_line(req.method, req.target, target.normalized_url(),
                              req.get_header_value("User-Agent")));

  const auto authority = target.authority();
  // Whatever the answer will be: the request has reached the service.
  if (library_ && authority == options_.service_host) {
    const auto query_start = target.path_and_query.find('?');
    if (query_start != std::string::npos)
      library_->record_if_community(target.path, target.path_and_query.substr(query_start + 1));
  }
  const auto fault = script_.fault_for(authority, target.path);
  if (fault && !is_file_fault(*fault)) {
    apply_fault(*fault, req, res);
    return;
  }
  for (const auto& route : proxy_routes_) {
    if (route.authority == authority && route.path == target.path) {
      route.handler(req, res);
      return;
    }
  }
  if (files_.serve(authority, target.path, fault, req, res)) return;
  not_found(res);
}

void Service::handle_control(const httplib::Request& req, httplib::Response& res) {
  // HEAD reaches us through the GET registration.
  const std::string method = req.method == "HEAD" ? "GET" : req.method;
  for (const auto& route : control_routes_) {
    if (route.method == method && route.path == req.path) {
      route.handler(req, res);
      return;
    }
  }
  not_found(res);
}
