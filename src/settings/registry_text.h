#pragma once
// Text values in the registry, as the settings keep them: REG_SZ data without
// the terminating NUL, no value at all for the empty text. Keys are created
// on first use, by reading as well as by writing.
#include <windows.h>

#include <string>

// The value's data as text up to its first NUL, whatever its type; the empty
// text when the key or the value is missing or cannot be read.
std::string RegReadText(HKEY root, const std::string& keyPath, const std::string& valueName);

// Stores the text, or deletes the value for the empty text. False when that
// did not happen; the settings ignore it, as nothing is told to the user
// about the registry.
bool RegWriteText(HKEY root, const std::string& keyPath, const std::string& valueName,
                  const std::string& text);
