#pragma once
// The installation id sent with every search: nine digits.
#include <string>

std::string GetInstallId();
