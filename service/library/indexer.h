#pragma once

#include "library_index.h"

#include <chrono>
#include <filesystem>
#include <string>

struct IndexReport {
  int added = 0;
  int changed = 0;
  int removed = 0;
  int unchanged = 0;
  int skippedNotMpeg = 0;  // ".mp3" files that hold no MPEG audio
  int skippedOutside = 0;  // links that lead out of the folder
  std::chrono::milliseconds elapsed{0};

  int Tracks() const { return added + changed + unchanged; }
};

// The summary line of a scan: "library of 12 tracks in DIR (2 added, 0
// changed, 1 removed, 3 skipped: not MPEG audio), indexed in 40 ms".
std::string DescribeIndex(const IndexReport& report, const std::string& folder);

// Brings the index in line with the MP3 files (any letter case of ".mp3")
// below `folder`: new files are read and added, files whose size or time
// changed are read again, files that are gone are dropped. Folders that
// cannot be read are skipped, and so are names starting with a dot (files
// and folders). A file whose real location (links resolved) is outside the
// folder is skipped unless followSymlinks; only then are links to folders
// followed, to a bounded depth so a loop of links cannot trap the walk.
// Files that are not MPEG audio are skipped and counted. One transaction:
// a failure leaves the previous index whole.
IndexReport UpdateIndex(LibraryIndex& index, const std::filesystem::path& folder,
                        bool followSymlinks = false);

// Whether `file`'s real location is `realFolder` or below it (both with
// every link resolved).
bool IsInside(const std::filesystem::path& realFolder, const std::filesystem::path& file);
