#pragma once
// Where downloads go: the folder "download" beside the executable.
#include <string>
#include <string_view>

// The executable's directory (its path up to and with the last backslash)
// followed by "download", without a trailing backslash: C:\app.exe gives
// C:\download.
std::string DownloadFolderBeside(std::string_view executablePath);
