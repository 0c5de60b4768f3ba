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

  int Port() const { return m_port; }
  // Null unless the service runs in library mode.
  const Library* GetLibrary() const { return m_library.get(); }
  // Serves until Stop(), which is for another thread to call.
  void Run();
  void Stop();

 private:
  void Handle(const httplib::Request& req, httplib::Response& res);
  void HandleProxied(const ProxyTarget& target, const httplib::Request& req,
                     httplib::Response& res);
  void HandleControl(const httplib::Request& req, httplib::Response& res);

  Options m_options;
  Script m_script;
  RequestLog m_log;
  std::unique_ptr<Library> m_library;  // before the routes, which use it
  std::vector<ProxyRoute> m_proxyRoutes;
  FileHost m_files;
  std::vector<ControlRoute> m_controlRoutes;
  httplib::Server m_server;
  int m_port = -1;
  std::atomic<bool> m_runEnded = false;
};
