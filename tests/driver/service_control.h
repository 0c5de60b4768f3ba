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
  std::string range;    // the Range header, empty when none was sent
  std::string ifRange;  // the If-Range header, empty when none was sent
};

// A text escaped for a query value of a control request.
std::string EscapeQueryValue(std::string_view text);

// Splits the service's log text into entries; throws DriverError on a line
// of fewer than four tab-separated fields. Fields past the ones LogEntry
// knows are for later readers and skipped.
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

  // For a file scripted on host and path: its next `attempts` GETs (every
  // GET for 0; ranged GETs count, `bytes` counts bytes of that answer's
  // body) announce the full length but send only `bytes` of the body, then
  // the connection drops...
  void DropAfter(std::string_view host, std::string_view path, size_t bytes, int attempts);
  // ...or nothing more comes while the connection stays open, until the
  // client hangs up.
  void StallAfter(std::string_view host, std::string_view path, size_t bytes, int attempts);
  // After its next `attempts` GETs (at once for 0) the file becomes a new
  // version with a new ETag and a later Last-Modified: `newBytes`, or when
  // they are empty, as many bytes, each the old one inverted.
  void ChangeAfter(std::string_view host, std::string_view path, int attempts,
                   std::string_view newBytes = {});
  // The most answers of the file hosts that were open at once since the
  // service started or was last reset.
  int MaxOpenFileConnections() const;
  // The answers of the file hosts open now.
  int OpenFileConnections() const;
  // Like FailWithStatus, for the next `attempts` GETs only.
  void FailWithStatusFor(std::string_view host, std::string_view path, int status, int attempts);

 private:
  int port_;
};

}  // namespace driver
