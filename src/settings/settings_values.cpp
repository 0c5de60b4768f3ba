/*
 * Binds the registry text helpers to the current user's hive and one of two fixed key paths:
 * settings values go to the search history's key, identity values to the installation id's key.
 */
#include "settings/settings_values.h"

#include "settings/registry_paths.h"
#include "settings/registry_text.h"

std::string ReadSettingsValue(const std::string& valueName) {
  return RegReadText(HKEY_CURRENT_USER, kSettingsKeyPath, valueName);
}

bool WriteSettingsValue(const std::string& valueName, const std::string& text) {
  return RegWriteText(HKEY_CURRENT_USER, kSettingsKeyPath, valueName, text);
}

std::string ReadIdentityValue(const std::string& valueName) {
  return RegReadText(HKEY_CURRENT_USER, kIdentityKeyPath, valueName);
}

bool WriteIdentityValue(const std::string& valueName, const std::string& text) {
  return RegWriteText(HKEY_CURRENT_USER, kIdentityKeyPath, valueName, text);
}
