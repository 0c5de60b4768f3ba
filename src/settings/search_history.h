#pragma once
// The queries the user searched for, newest first, offered again in the
// search page's query box.
#include <string>

#include "win/combo_box.h"

void AddSearchToHistory(const std::string& query);

// Clears the combo box's list and its edit text, then fills the list from the
// history, newest first.
void FillHistoryCombo(const win::ComboBox& combo);
