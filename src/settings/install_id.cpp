#include "settings/install_id.h"

#include <cstdlib>
#include <ctime>

#include "settings/install_id_digits.h"
#include "settings/registry_paths.h"
#include "settings/settings_values.h"

std::string GetInstallId() {
  const std::string stored = ReadIdentityValue(kInstallIdValueName);
  if (!stored.empty()) return stored;

  std::srand(static_cast<unsigned>(std::time(nullptr)));
  const std::string id = MakeInstallId([] { return std::rand(); });
  // Sent all the same when it cannot be stored; the next search makes another.
  WriteIdentityValue(kInstallIdValueName, id);
  return id;
}
