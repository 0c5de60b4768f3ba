#include "settings/install_id.h"

std::string GetInstallId() {
  // A fixed stand-in until the id is made once and kept in the registry.
  return "000000000";
}
