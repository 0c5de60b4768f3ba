#pragma once
// The two keys of the current user's settings: the search history's and the
// installation id's.
#include <string>

std::string ReadSettingsValue(const std::string& valueName);
bool WriteSettingsValue(const std::string& valueName, const std::string& text);
std::string ReadIdentityValue(const std::string& valueName);
bool WriteIdentityValue(const std::string& valueName, const std::string& text);
