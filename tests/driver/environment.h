#pragma once
// What the test run's fixture (tools/test-env.sh) tells every Windows test
// through its environment.
#include <string>

namespace driver {

// The value of a variable the fixture must have set; throws DriverError
// when it is missing, which means the test was not started through ctest.
std::string RequiredEnvironment(const char* name);

// Loopback port of the stand-in service (its proxy and its control API).
int ServicePort();
// Host names the program was built for.
std::string ServiceHost();
std::string HomeHost();

// A Linux path as Wine's programs see it: drive Z: is the root.
std::string WindowsPathOf(const std::string& linuxPath);

}  // namespace driver
