#pragma once

#include "sqlite_handles.h"

#include <chrono>
#include <filesystem>

struct IndexReport {
  int added = 0;
  int changed = 0;
  int removed = 0;
  int unchanged = 0;
  std::chrono::milliseconds elapsed{0};

  int Tracks() const { return added + changed + unchanged; }
};

// Brings the index in line with the MP3 files (any letter case of ".mp3")
// below `folder`: new files are read and added, files whose size or time
// changed are read again, files that are gone are dropped. Folders that
// cannot be read are skipped; links to folders are not followed, so a loop
// of links cannot trap the walk. One transaction: a failure leaves the
// previous index whole.
IndexReport UpdateIndex(Database& db, const std::filesystem::path& folder);
