#pragma once

#include <httplib.h>

#include <functional>
#include <string>
#include <vector>

using RouteHandler = std::function<void(const httplib::Request&, httplib::Response&)>;

// A script on one of the hosts reached through the proxy. authority is in
// the form ProxyTarget::Authority() gives; path is the path without query.
struct ProxyRoute {
  std::string authority;
  std::string path;
  RouteHandler handler;
};

// An endpoint the tests call directly, in origin form.
struct ControlRoute {
  std::string method;
  std::string path;
  RouteHandler handler;
};

void AnswerText(httplib::Response& res, int status, const std::string& body,
                const char* contentType = "text/plain");
