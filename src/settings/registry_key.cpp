/*
 * Holds one registry key handle: Open closes any key already held, then opens or creates the path;
 * Close resets the handle to null.
 */
#include "settings/registry_key.h"

bool RegistryKey::Open(const std::string& keyPath, HKEY root, REGSAM access) {
  Close();
  return RegCreateKeyExA(root, keyPath.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, access,
                         nullptr, &m_key, nullptr) == ERROR_SUCCESS;
}

void RegistryKey::Close() {
  if (!m_key) return;
  RegCloseKey(m_key);
  m_key = nullptr;
}
