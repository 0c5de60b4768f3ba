/*
 * Wraps the registry calls on one owned key handle. Create and Open hand out keys, and the getters
 * return nullopt for a missing or mistyped value. The setters and deletions throw DriverError
 * carrying the status code, and treat an absent key or value as already deleted.
 */
#include "driver/registry.h"

#include "driver/wait.h"

#include <vector>

namespace driver {

namespace {

// For example ("setting value", "ProxyServer", 5) gives "setting value ProxyServer failed, error
// 5".
std::string Failure(const char* what, const std::string& subkey, LSTATUS status) {
  return std::string(what) + " " + subkey + " failed, error " + std::to_string(status);
}

}  // namespace

void DeleteRegistryTree(HKEY root, const std::string& subkey) {
  // RegDeleteTreeA removes the key's values and every subkey beneath it.
  const LSTATUS status = RegDeleteTreeA(root, subkey.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
    throw DriverError(Failure("deleting registry key", subkey, status));
}

RegistryKey RegistryKey::Create(HKEY root, const std::string& subkey) {
  HKEY key = nullptr;
  // Options 0 makes a non-volatile key; the last argument, which would say whether the key was
  // created or opened, is not asked for.
  const LSTATUS status = RegCreateKeyExA(root, subkey.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                         nullptr, &key, nullptr);
  if (status != ERROR_SUCCESS) throw DriverError(Failure("creating registry key", subkey, status));
  return RegistryKey(key);
}

std::optional<RegistryKey> RegistryKey::Open(HKEY root, const std::string& subkey) {
  HKEY key = nullptr;
  // Any failure, not only a missing key, yields nullopt.
  if (RegOpenKeyExA(root, subkey.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return std::nullopt;
  return RegistryKey(key);
}

std::optional<std::string> RegistryKey::String(const std::string& name) const {
  DWORD type = 0;
  DWORD size = 0;
  // With no buffer, this first query only reports the type and the size in bytes.
  if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
      type != REG_SZ)
    return std::nullopt;
  // The extra zero byte ends the text even when the stored value has no terminator.
  std::vector<char> data(size + 1, '\0');
  if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type,
                       reinterpret_cast<BYTE*>(data.data()), &size) != ERROR_SUCCESS)
    return std::nullopt;
  // Reads up to the first NUL, so any data after an embedded NUL is dropped.
  return std::string(data.data());
}

std::optional<DWORD> RegistryKey::Dword(const std::string& name) const {
  DWORD type = 0;
  DWORD value = 0;
  DWORD size = sizeof value;
  // A single query, because a DWORD's size is known; a larger value fails the call and a smaller
  // one fails the type check.
  if (RegQueryValueExA(key_.Get(), name.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(&value),
                       &size) != ERROR_SUCCESS ||
      type != REG_DWORD)
    return std::nullopt;
  return value;
}

void RegistryKey::SetString(const std::string& name, const std::string& value) {
  const LSTATUS status = RegSetValueExA(key_.Get(), name.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(value.c_str()),
                                        static_cast<DWORD>(value.size() + 1));
  if (status != ERROR_SUCCESS) throw DriverError(Failure("setting value", name, status));
}

void RegistryKey::SetDword(const std::string& name, DWORD value) {
  const LSTATUS status = RegSetValueExA(key_.Get(), name.c_str(), 0, REG_DWORD,
                                        reinterpret_cast<const BYTE*>(&value), sizeof value);
  if (status != ERROR_SUCCESS) throw DriverError(Failure("setting value", name, status));
}

void RegistryKey::DeleteValue(const std::string& name) {
  const LSTATUS status = RegDeleteValueA(key_.Get(), name.c_str());
  if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
    throw DriverError(Failure("deleting value", name, status));
}

}  // namespace driver
