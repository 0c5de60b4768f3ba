/*
 * Reads and writes a registry value as text, opening the key afresh for each call. Reading asks
 * for the value's size first, then reads into a zero-filled buffer of that size. Writing stores
 * REG_SZ data without its NUL, or deletes the value for the empty text.
 */
#include "settings/registry_text.h"

#include "settings/registry_key.h"
#include "settings/registry_value_buffer.h"

std::string RegReadText(HKEY root, const std::string& keyPath, const std::string& valueName) {
  RegistryValueBuffer buffer;
  DWORD size = 0;
  {
    RegistryKey key;
    // A key that cannot be opened leaves a null handle, on which the queries
    // fail: the empty text.
    key.Open(keyPath, root, KEY_ALL_ACCESS);
    if (RegQueryValueExA(key.Handle(), valueName.c_str(), nullptr, nullptr, nullptr, &size) ==
            ERROR_SUCCESS &&
        size != 0) {
      buffer.Allocate(nullptr, size);
      // If the second query fails, the block is freed, so Text returns the empty text.
      if (RegQueryValueExA(key.Handle(), valueName.c_str(), nullptr, nullptr, buffer.Data(),
                           &size) != ERROR_SUCCESS)
        buffer.Allocate(nullptr, 0);
    }
  }
  return buffer.Text(size);
}

bool RegWriteText(HKEY root, const std::string& keyPath, const std::string& valueName,
                  const std::string& text) {
  RegistryKey key;
  if (!key.Open(keyPath, root, KEY_ALL_ACCESS)) return false;
  if (text.empty()) {
    const LSTATUS status = RegDeleteValueA(key.Handle(), valueName.c_str());
    // A value that was already absent counts as deleted.
    return status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND;
  }
  return RegSetValueExA(key.Handle(), valueName.c_str(), 0, REG_SZ,
                        reinterpret_cast<const BYTE*>(text.data()),
                        static_cast<DWORD>(text.size())) == ERROR_SUCCESS;
}
