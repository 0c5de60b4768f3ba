#pragma once
// Where the program keeps its settings, under HKEY_CURRENT_USER. The names
// are fixed: earlier installations left their history and id there.

// The search history.
inline constexpr const char* kSettingsKeyPath = "SOFTWARE\\Brenlodge\\mp3\\v2.0";
// The installation id.
inline constexpr const char* kIdentityKeyPath = "SOFTWARE\\pelworth\\app1\\app2";
inline constexpr const char* kInstallIdValueName = "nid";
