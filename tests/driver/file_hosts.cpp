/*
 * Scripts the service's file hosts by POSTing to its control endpoints. Files go to /control/file,
 * and each fault becomes a /control/fault request carrying a kind and its parameters. Host, path
 * and location are escaped as query values, while the numeric arguments are appended as they
 * stand.
 */
#include "driver/file_hosts.h"

#include "driver/service_control.h"

namespace driver {

FileHosts::FileHosts() = default;

void FileHosts::Post(const std::string& target, std::string_view body) const {
  service_.Call("POST", target, body);
}

void FileHosts::PutFile(std::string_view host, std::string_view path,
                        std::string_view bytes) const {
  Post("/control/file?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path), bytes);
}

void FileHosts::Fault(std::string_view host, std::string_view path,
                      const std::string& arguments) const {
  Post("/control/fault?host=" + EscapeQueryValue(host) + "&path=" + EscapeQueryValue(path) + "&" +
           arguments,
       {});
}

void FileHosts::ServeWithoutLength(std::string_view host, std::string_view path) const {
  Fault(host, path, "kind=nolength");
}

void FileHosts::Trickle(std::string_view host, std::string_view path, size_t bytesPerStep,
                        int intervalMs) const {
  Fault(host, path,
        "kind=trickle&bytes=" + std::to_string(bytesPerStep) + "&ms=" + std::to_string(intervalMs));
}

void FileHosts::DropAfter(std::string_view host, std::string_view path, size_t bytes) const {
  Fault(host, path, "kind=dropafter&bytes=" + std::to_string(bytes));
}

void FileHosts::Redirect(std::string_view host, std::string_view path,
                         std::string_view location) const {
  Fault(host, path, "kind=redirect&location=" + EscapeQueryValue(location));
}

std::string TestFileBytes(size_t size) {
  std::string bytes(size, '\0');
  // Worked values: i = 0 gives 0, i = 1 gives 131, and i = 2 gives 262 & 0xFF = 6. The i / 251
  // term shifts the pattern every 251 bytes, so it does not simply repeat every 256.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
  return bytes;
}

}  // namespace driver
