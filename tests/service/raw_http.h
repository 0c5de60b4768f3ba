#pragma once

#include <string>

// Sends bytes exactly as given to 127.0.0.1:port and returns everything the
// service sends back until it closes the connection. For request lines no
// HTTP client library would write (no port, upper-case host) and for seeing
// that nothing at all comes back.
std::string RawExchange(int port, const std::string& request);

// "GET <target> HTTP/1.1" with Connection: close; returns the status code
// from the answer, or 0 when no status line came back.
int RawGetStatus(int port, const std::string& target);
