#pragma once

#include "file_host.h"
#include "library.h"
#include "options.h"
#include "proxy_target.h"
#include "request_log.h"
#include "routes.h"
#include "script.h"

#include <httplib.h>

#include <atomic>
#include <memory>
#include <vector>

// The stand-in for the search service, reached as an HTTP proxy.
class Service {
 public:
  // Binds the listening socket; throws when that or the log file fails.
  explicit Service(Options options);
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  int port() const { return port_; }
  // Null unless the service runs in library mode.
  const Library* library() const { return library_.get(); }
  // Serves until stop(), which is for another thread to call.
  void run();
  void stop();

 private:
  void handle(const httplib::Request& req, httplib::Response& res);
  void handle_proxied(const ProxyTarget& target, const httplib::Request& req,
                      httplib::Response& res);
  void handle_control(const httplib::Request& req, httplib::Response& res);

  Options options_;
  Script script_;
  RequestLog log_;
  std::unique_ptr<Library> library_;  // before the routes, which use it
  std::vector<ProxyRoute> proxy_routes_;
  FileHost files_;
  std::vector<ControlRoute> control_routes_;
  httplib::Server server_;
  int port_ = -1;
  std::atomic<bool> run_ended_ = false;
};
