#pragma once
// Registry state of the current user, for tests that start from a known
// state and check what the program stored.
#include "driver/handles.h"

#include <optional>
#include <string>

namespace driver {

// The program's own keys under HKEY_CURRENT_USER.
inline constexpr const char* kSettingsKey = "SOFTWARE\\Brenlodge\\mp3\\v2.0";
inline constexpr const char* kInstallKey = "SOFTWARE\\pelworth\\app1\\app2";

// Deletes the key with all its values and subkeys; a missing key is already
// deleted. Throws DriverError on any other failure.
void DeleteRegistryTree(HKEY root, const std::string& subkey);

class RegistryKey {
 public:
  // Opens the key for reading and writing, creating it when missing.
  static RegistryKey Create(HKEY root, const std::string& subkey);
  // Opens an existing key for reading; nullopt when it is missing.
  static std::optional<RegistryKey> Open(HKEY root, const std::string& subkey);

  // nullopt when the value is missing or of another type.
  std::optional<std::string> String(const std::string& name) const;
  std::optional<DWORD> Dword(const std::string& name) const;
  void SetString(const std::string& name, const std::string& value);
  void SetDword(const std::string& name, DWORD value);
  // A missing value is already deleted.
  void DeleteValue(const std::string& name);

 private:
  explicit RegistryKey(HKEY key) : key_(key) {}
  RegistryKeyHandle key_;
};

}  // namespace driver
