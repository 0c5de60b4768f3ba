#pragma once
// True when the path names an existing directory; a plain file, or nothing at
// all, is false.
#include <string>

bool DirectoryExists(const std::string& path);
