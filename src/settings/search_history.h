#pragma once
// The queries the user searched for, newest first, offered again in the
// search page's query box.
#include <string>

#include "win/combo_box.h"

// Makes the query, exactly as typed and also when empty, the newest entry.
void AddSearchToHistory(const std::string& query);

// Clears the combo box's list and its edit text, then lists all eleven
// history slots, newest first; an absent slot is an empty item.
void FillHistoryCombo(const win::ComboBox& combo);
