#pragma once

#include "access_log.h"
#include "file_host.h"
#include "http_server.h"
#include "in_use_counter.h"
#include "library.h"
#include "options.h"
#include "proxy_target.h"
#include "rate_limiter.h"
#include "request_log.h"
#include "routes.h"
#include "script.h"

#include <httplib.h>

#include <memory>
#include <vector>

// The stand-in for the search service, reached as an HTTP proxy.
class Service {
 public:
  // In this order, each failure a one-line exception naming the path or
  // the port and the reason: the library folder, the listening socket, the
  // log files, the database (opened, written, brought up to date).
  explicit Service(Options options);
  Service(const Service&) = delete;
  Service& operator=(const Service&) = delete;

  int Port() const { return m_port; }
  // Null unless the service runs in library mode.
  const Library* GetLibrary() const { return m_library.get(); }
  // Serves until Stop(), which is for another thread to call.
  void Run();
  void Stop();
  // SIGHUP: the access log is opened again, the index brought up to date.
  void Refresh();

  // Invitations and feedback a client may send in a minute.
  static constexpr double kCommunityPerMinute = 10;

 private:
  void Handle(const httplib::Request& req, httplib::Response& res);
  void HandleProxied(const ProxyTarget& target, const httplib::Request& req,
                     httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res);

  Options m_options;
  InUseCounter m_openFileAnswers;  // before the server, whose answers hold it
  HttpServer m_server;
  int m_port = -1;
  Script m_script;
  RequestLog m_log;
  AccessLog m_accessLog;
  RateLimiter m_communityLimiter{kCommunityPerMinute};
  std::unique_ptr<Library> m_library;  // before the routes, which use it
  std::vector<ProxyRoute> m_proxyRoutes;
  FileHost m_files;
  std::vector<ControlRoute> m_controlRoutes;
};
