#include "settings/search_history.h"

void AddSearchToHistory(const std::string&) {
  // Nothing is kept until the history is stored in the registry.
}

void FillHistoryCombo(const win::ComboBox& combo) {
  combo.ResetContent();
  combo.SetText("");
  // The stored history is added here once the registry store exists.
}
