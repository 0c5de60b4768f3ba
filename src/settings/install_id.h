#pragma once
// The installation id sent with every search: made once, on the first
// search, and kept in the registry.
#include <string>

// The stored id, whatever text it holds when not empty; otherwise a new
// nine-digit id, stored before it is returned.
std::string GetInstallId();
