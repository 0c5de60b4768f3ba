#pragma once
// Owns one open registry key, closed on every way out of its scope.
#include <windows.h>

#include <string>

class RegistryKey {
 public:
  RegistryKey() = default;
  virtual ~RegistryKey() { Close(); }

  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // Opens the key, creating it when missing; false when neither worked, and
  // the handle then stays null.
  bool Open(const std::string& keyPath, HKEY root, REGSAM access);
  void Close();

  HKEY Handle() const { return m_key; }

 private:
  HKEY m_key = nullptr;
};
