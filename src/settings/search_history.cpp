#include "settings/search_history.h"

#include "settings/history_slots.h"
#include "settings/settings_values.h"

void AddSearchToHistory(const std::string& query) {
  AddToHistorySlots(
      query, [](int slot) { return ReadSettingsValue(HistoryValueName(slot)); },
      [](int slot, const std::string& text) { WriteSettingsValue(HistoryValueName(slot), text); });
}

void FillHistoryCombo(const win::ComboBox& combo) {
  combo.ResetContent();
  // Not every system's combo box empties its edit field with its list.
  combo.SetText("");
  for (int slot = 0; slot < kHistorySlotCount; ++slot)
    combo.AddString(ReadSettingsValue(HistoryValueName(slot)));
}
