#pragma once
// The stand-in service's file hosts, scripted: the files they serve and the
// ways a test can make serving them go wrong.
#include <cstddef>
#include <string>
#include <string_view>

#include "driver/service_control.h"

namespace driver {

class FileHosts {
 public:
  // The service that the test run's fixture started.
  FileHosts();

  // `host` serves exactly `bytes` at `path` (as on the wire, escapes and
  // all), with their length, until the service is reset.
  void PutFile(std::string_view host, std::string_view path, std::string_view bytes) const;

  // The file at host and path then goes out...
  // ...chunked, without a Content-Length;
  void ServeWithoutLength(std::string_view host, std::string_view path) const;
  // ...`bytesPerStep` at a time with `intervalMs` before each step;
  void Trickle(std::string_view host, std::string_view path, size_t bytesPerStep,
               int intervalMs) const;
  // ...with its full length announced, but only its first `bytes` before
  // the connection drops;
  void DropAfter(std::string_view host, std::string_view path, size_t bytes) const;
  // ...or not at all: a 302 sends the client to `location`.
  void Redirect(std::string_view host, std::string_view path, std::string_view location) const;

 private:
  void Fault(std::string_view host, std::string_view path, const std::string& arguments) const;
  void Post(const std::string& target, std::string_view body) const;

  ServiceControl service_;
};

// `size` bytes of a fixed pattern with what text handling tends to lose or
// change on the way: NULs, line ends, bytes of 0x80 and above.
std::string TestFileBytes(size_t size);

}  // namespace driver
