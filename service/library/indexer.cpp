/*
 * Reconciles the index with the MP3 files below a folder inside one IndexUpdate. The stored stamps
 * are fetched first, and each file met during the walk is checked off against them. Only new or
 * changed files have their tags read, and paths never met are removed before the single commit.
 * Entries are screened cheapest first (name and depth, extension, stat, location) before any tag
 * is read, and the counts gathered feed DescribeIndex.
 */
#include "indexer.h"

#include "tag_reader.h"
#include "text/text_encoding.h"

#include <algorithm>
#include <cctype>
#include <ctime>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

bool IsMp3(const fs::path& file) {
  std::string extension = file.extension().string();
  std::transform(extension.begin(), extension.end(), extension.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return extension == ".mp3";
}

struct FileFacts {
  FileStamp stamp;
  std::string date;
};

// From stat() rather than std::filesystem: the size and the calendar date
// come from one look at the file, and st_mtim is in the system's own epoch.
std::optional<FileFacts> FactsOf(const fs::path& file) {
  struct stat info {};
  // A path stat cannot reach, or one that is not a regular file (a folder named "x.mp3"), is
  // skipped without being counted.
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // UTC, so the dates do not move when the service moves to another zone.
  std::tm utc{};
  gmtime_r(&info.st_mtim.tv_sec, &utc);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  // One nanosecond count: 2 s and 500 ns give 2000000500, so a change within the same second still
  // gives a new stamp.
  const std::int64_t modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return FileFacts{{static_cast<std::int64_t>(info.st_size), modified}, date};
}

bool IsHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// Deep enough for any real collection of folders.
constexpr int kMaxDepth = 32;

}  // namespace

std::string DescribeIndex(const IndexReport& report, const std::string& folder) {
  std::string text = "library of " + std::to_string(report.Tracks()) + " tracks in " + folder +
                     " (" + std::to_string(report.added) + " added, " +
                     std::to_string(report.changed) + " changed, " +
                     std::to_string(report.removed) + " removed";
  if (report.skippedNotMpeg > 0)
    text += ", " + std::to_string(report.skippedNotMpeg) + " skipped: not MPEG audio";
  if (report.skippedOutside > 0)
    text += ", " + std::to_string(report.skippedOutside) +
            " skipped: outside the folder (see --follow-symlinks)";
  return text + "), indexed in " + std::to_string(report.elapsed.count()) + " ms";
}

bool IsInside(const fs::path& realFolder, const fs::path& file) {
  std::error_code error;
  const auto real = fs::canonical(file, error);
  if (error) return false;
  const auto relative = real.lexically_relative(realFolder);
  // For /music and /music/a/b.mp3 the relative path is a/b.mp3 and passes; /srv/b.mp3 gives
  // ../srv/b.mp3 and fails, as does an empty result.
  return !relative.empty() && *relative.begin() != "..";
}

IndexReport UpdateIndex(LibraryIndex& index, const fs::path& folder, bool followSymlinks) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw std::runtime_error("library folder " + folder.string() + " is not a folder");
  const auto realFolder = fs::canonical(folder, error);
  if (error) throw std::runtime_error("library folder " + folder.string() + ": " + error.message());

  const auto start = std::chrono::steady_clock::now();
  IndexReport report;
  const auto update = index.BeginUpdate();
  // Each file met is erased from this map, so what remains after the walk are the paths that were
  // not found again.
  auto unseen = update->Stamps();

  auto walkOptions = fs::directory_options::skip_permission_denied;
  if (followSymlinks) walkOptions |= fs::directory_options::follow_directory_symlink;
  fs::recursive_directory_iterator walk(folder, walkOptions, error);
  for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    const fs::path& file = walk->path();
    // Keeps the walk out of hidden folders and stops it at depth 32; entries at that depth are
    // skipped too, files included.
    if (IsHidden(file) || walk.depth() >= kMaxDepth) {
      walk.disable_recursion_pending();
      continue;
    }
    if (!IsMp3(file)) continue;
    const auto facts = FactsOf(file);
    if (!facts) continue;
    // With followSymlinks no location is checked at all, so linked files outside the folder are
    // indexed.
    if (!followSymlinks && !IsInside(realFolder, file)) {
      ++report.skippedOutside;
      continue;
    }
    // The same relative, '/'-separated form that Put stores, so the next scan finds this file in
    // Stamps.
    const std::string path = file.lexically_relative(folder).generic_string();
    const auto known = unseen.find(path);
    const bool isNew = known == unseen.end();
    if (!isNew) {
      const bool same = known->second == facts->stamp;
      unseen.erase(known);
      if (same) {
        ++report.unchanged;
        continue;
      }
    }
    auto tags = ReadTrackTags(file);
    if (!tags) {
      ++report.skippedNotMpeg;
      // A file that was audio once and is not any more leaves the index.
      if (!isNew) update->Remove(path);
      continue;
    }
    Track track;
    track.path = path;
    track.size = facts->stamp.size;
    track.modified = facts->stamp.modified;
    track.date = facts->date;
    track.name = Windows1252ToUtf8(file.stem().string());
    track.tags = std::move(*tags);
    update->Put(track);
    ++(isNew ? report.added : report.changed);
  }
  // Throwing here skips Commit, so the dropped update leaves the index as the previous scan left
  // it.
  if (error)
    throw std::runtime_error("cannot read library folder " + folder.string() + ": " +
                             error.message());

  // Unmet paths include removed files, but also files that are now hidden, too deep, outside the
  // folder or no longer reachable by stat.
  for (const auto& [path, stamp] : unseen) {
    update->Remove(path);
    ++report.removed;
  }
  update->Commit();
  report.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  return report;
}
