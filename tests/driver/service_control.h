#pragma once
// The stand-in service's control API, used to script answers and faults and
// to read what the program sent. Requests go straight to the service's
// loopback port, never through the system proxy.
#include <string>
#include <string_view>
#include <vector>

namespace driver {

// One request that the service received as the program's proxy.
struct LogEntry {
  std::string method;
  std::string rawTarget;  // the request line's target exactly as sent
  std::string url;        // http://host/path?query: host lower-case, ":80" gone, query as sent
  std::string userAgent;
};

// A text escaped for a query value of a control request.
std::string EscapeQueryValue(std::string_view text);

// Splits the service's log text into entries; throws DriverError on a line
// that is not four tab-separated fields.
std::vector<LogEntry> ParseLog(std::string_view text);

class ServiceControl {
 public:
  // The service that the test run's fixture started.
  ServiceControl();
  explicit ServiceControl(int port);

  // Forgets the log, scripted answers and faults; the version returns to 100.
  void Reset();
  // Every following search is answered with exactly these bytes.
  void SetSearchBody(std::string_view bytes);
  void SetVersion(std::string_view text);
  // Following requests to host and path (no query) are answered with `status`.
  void FailWithStatus(std::string_view host, std::string_view path, int status);
  // Following requests to host and path are cut off before any response.
  void DropConnections(std::string_view host, std::string_view path);

  std::vector<LogEntry> Log() const;
  // Log entries whose normalized URL starts with `prefix`.
  std::vector<LogEntry> LogFor(std::string_view urlPrefix) const;

  // One control request; returns the answer's body, throws DriverError for
  // any status other than 2xx.
  std::string Call(std::string_view method, const std::string& target,
                   std::string_view body = {}) const;

 private:
  int port_;
};

}  // namespace driver
