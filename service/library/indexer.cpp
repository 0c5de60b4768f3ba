#include "indexer.h"

#include "tag_reader.h"
#include "text_encoding.h"
#include "track_store.h"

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
  if (stat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  // UTC, so the dates do not move when the service moves to another zone.
  std::tm utc{};
  gmtime_r(&info.st_mtim.tv_sec, &utc);
  char date[16];
  std::strftime(date, sizeof date, "%Y-%m-%d", &utc);
  const std::int64_t modified =
      static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  return FileFacts{{static_cast<std::int64_t>(info.st_size), modified}, date};
}

}  // namespace

IndexReport UpdateIndex(Database& db, const fs::path& folder) {
  std::error_code error;
  if (!fs::is_directory(folder, error))
    throw std::runtime_error("library folder " + folder.string() + " is not a folder");

  const auto start = std::chrono::steady_clock::now();
  IndexReport report;
  Transaction transaction(db);
  TrackStore store(db);
  auto unseen = store.Stamps();

  fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied,
                                        error);
  for (const fs::recursive_directory_iterator end; !error && walk != end; walk.increment(error)) {
    const fs::path& file = walk->path();
    if (!IsMp3(file)) continue;
    const auto facts = FactsOf(file);
    if (!facts) continue;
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
    Track track;
    track.path = path;
    track.size = facts->stamp.size;
    track.modified = facts->stamp.modified;
    track.date = facts->date;
    track.name = Windows1252ToUtf8(file.stem().string());
    track.tags = ReadTrackTags(file);
    store.Put(track);
    ++(isNew ? report.added : report.changed);
  }
  if (error)
    throw std::runtime_error("cannot read library folder " + folder.string() + ": " +
                             error.message());

  for (const auto& [path, stamp] : unseen) {
    store.Remove(path);
    ++report.removed;
  }
  transaction.Commit();
  report.elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
      std::chrono::steady_clock::now() - start);
  return report;
}
