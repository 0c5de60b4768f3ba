#pragma once
// The folder downloads are saved in and listed from.
#include <string>

// The "download" folder beside the executable, without a trailing backslash,
// created when it does not exist. Safe on any thread; it keeps no state.
// When the folder cannot be made (a file of that name is in the way, no
// right to write there) the path is returned all the same, and the file
// operations in it fail.
std::string GetDownloadFolder();
