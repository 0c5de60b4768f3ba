/*
 * Reads the fixture's environment variables, failing with DriverError when one is missing or
 * empty, and maps Linux paths onto Wine's Z: drive.
 */
#include "driver/environment.h"

#include "driver/wait.h"

#include <algorithm>
#include <cstdlib>

namespace driver {

std::string RequiredEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (!value || !*value)
    throw DriverError(std::string(name) +
                      " is not set: run the Windows tests through ctest (fixture env_up)");
  return value;
}

// std::stoi throws on a value that is not a number.
int ServicePort() { return std::stoi(RequiredEnvironment("TUNEVOLT_SERVICE_PORT")); }

std::string ServiceHost() { return RequiredEnvironment("TUNEVOLT_SERVICE_HOST"); }

std::string HomeHost() { return RequiredEnvironment("TUNEVOLT_HOME_HOST"); }

std::string WindowsPathOf(const std::string& linuxPath) {
  std::string path = "Z:" + linuxPath;
  // For example, /tmp/a.exe becomes Z:\tmp\a.exe.
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

}  // namespace driver
