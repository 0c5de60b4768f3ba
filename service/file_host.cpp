#include "file_host.h"

#include "connection_drop.h"
#include "file_answer.h"
#include "http_server.h"
#include "indexer.h"
#include "percent_encoding.h"
#include "routes.h"
#include "unique_fd.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>

namespace {

constexpr const char* kContentType = "audio/mpeg";
// Big enough to keep loopback busy, small enough to stream a large file
// without holding it whole.
constexpr std::size_t kStep = 64 * 1024;

// Longer than any client waits for bytes that do not come; a stalled
// answer ends sooner when the client hangs up or the service stops.
constexpr auto kMaxStall = std::chrono::minutes(10);
// How often a waiting answer looks whether the service is stopping.
constexpr auto kStoppingCheck = std::chrono::milliseconds(100);

// One answer's place in the count of open file answers.
class OpenAnswer {
 public:
  explicit OpenAnswer(std::shared_ptr<const void> hold) : m_hold(std::move(hold)) {}
  void Release() {
    std::lock_guard lock(m_mutex);
    m_hold.reset();
  }

 private:
  std::mutex m_mutex;
  std::shared_ptr<const void> m_hold;
};

// The bytes of one answer, read piece by piece; offsets count from the
// start of the range being sent.
struct Body {
  std::size_t size = 0;
  // Appends up to length bytes from offset to out; false when they cannot be read.
  std::function<bool(std::size_t offset, std::size_t length, std::string& out)> read;
  // Held until the answer's last piece is handed to the connection or the
  // answer is given up: it counts as open till then. Let go as the last
  // piece goes out, not after: the client may read it, finish, and start its
  // next download before this thread runs again, and would be counted twice.
  std::shared_ptr<OpenAnswer> open;
};

Body ScriptedBody(std::shared_ptr<const ScriptedFile> file, ByteRange range,
                  std::shared_ptr<const void> open) {
  return {static_cast<std::size_t>(range.length),
          [file = std::move(file), first = range.first](std::size_t offset, std::size_t length,
                                                        std::string& out) {
            out.append(file->bytes, first + offset, length);
            return true;
          },
          std::make_shared<OpenAnswer>(std::move(open))};
}

Body DiskBody(std::shared_ptr<const UniqueFd> fd, ByteRange range,
              std::shared_ptr<const void> open) {
  return {static_cast<std::size_t>(range.length),
          [fd = std::move(fd), first = range.first](std::size_t offset, std::size_t length,
                                                    std::string& out) {
            const auto start = out.size();
            out.resize(start + length);
            const auto n =
                pread(fd->Get(), out.data() + start, length, static_cast<off_t>(first + offset));
            return n == static_cast<ssize_t>(length);
          },
          std::make_shared<OpenAnswer>(std::move(open))};
}

// A library file opened for serving: the index must know the path, and the
// file's real location must still be below the folder (a file swapped for
// a link since the scan is not served).
struct OpenFile {
  std::shared_ptr<const UniqueFd> fd;
  FileValidators validators;
};

std::optional<OpenFile> OpenLibraryFile(const Library& library, const std::string& wirePath) {
  const auto decoded = PercentDecode(wirePath);
  if (decoded.size() < 2 || decoded.front() != '/' || decoded.find('\0') != std::string::npos)
    return std::nullopt;
  const auto track = library.FindTrack(decoded.substr(1));
  if (!track) return std::nullopt;
  const auto file = library.Folder() / track->path;
  if (!library.FollowSymlinks() && !IsInside(library.RealFolder(), file)) return std::nullopt;
  auto fd = std::make_shared<const UniqueFd>(open(file.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat info {};
  if (!fd->Valid() || fstat(fd->Get(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  const auto size = static_cast<std::uint64_t>(info.st_size);
  return OpenFile{std::move(fd), {size, info.st_mtim.tv_sec, FileEtag(info.st_mtim.tv_sec, size)}};
}

// Writes length bytes of the body from offset; false when reading or the
// client failed.
bool SendPiece(const Body& body, std::size_t offset, std::size_t length, httplib::DataSink& sink) {
  std::string piece;
  if (!body.read(offset, length, piece)) return false;
  if (offset + length >= body.size && body.open) body.open->Release();
  return sink.write(piece.data(), piece.size());
}

void ServeWhole(Body body, httplib::Response& res) {
  // httplib takes a provider of length 0 for one without a length.
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  res.set_content_provider(body.size, kContentType,
                           [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return SendPiece(body, offset, std::min(length, kStep), sink);
                           });
}

void ServeWithoutLength(Body body, httplib::Response& res) {
  res.set_chunked_content_provider(
      kContentType, [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size) {
          sink.done();
          return true;
        }
        return SendPiece(body, offset, std::min(body.size - offset, kStep), sink);
      });
}

// Waits `duration` while the client stays connected: false as soon as it
// hangs up or the service stops, so an answer that is waiting ends with its
// client rather than at its next write.
bool WaitWhileConnected(const httplib::Request& req, std::chrono::milliseconds duration,
                        const std::atomic<bool>& stopping) {
  const int fd = ConnectionSocket(req);
  const auto until = std::chrono::steady_clock::now() + duration;
  for (;;) {
    if (stopping) return false;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        until - std::chrono::steady_clock::now());
    if (left.count() <= 0) return true;
    if (fd < 0) {
      std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(left, kStoppingCheck));
      continue;
    }
    // Not POLLIN: bytes the client sends meanwhile would wake us in a loop.
    pollfd entry{fd, POLLRDHUP, 0};
    const auto wait =
        static_cast<int>(std::min<std::chrono::milliseconds>(left, kStoppingCheck).count());
    if (poll(&entry, 1, wait) > 0 && (entry.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
      return false;
  }
}

// Sends nothing more while the connection stays open: returns when the
// client hangs up, the service stops or kMaxStall has passed.
void Stall(const httplib::Request& req, const std::atomic<bool>& stopping) {
  WaitWhileConnected(req, kMaxStall, stopping);
}

void ServeTrickling(Body body, std::size_t step, int intervalMs, const httplib::Request& req,
                    const std::atomic<bool>& stopping, httplib::Response& res) {
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  res.set_content_provider(
      body.size, kContentType,
      [body, step, intervalMs, &req, &stopping](std::size_t offset, std::size_t length,
                                                httplib::DataSink& sink) {
        // The first step goes at once, so the client learns the length
        // and sees bytes arrive before the first pause.
        if (offset > 0 && !WaitWhileConnected(req, std::chrono::milliseconds(intervalMs), stopping))
          return false;
        return SendPiece(body, offset, std::min(length, step), sink);
      });
}

// The body up to `cut` bytes, then `atCut` instead of the rest, and the
// answer given up. An empty body has nothing to cut, and a cut at or past
// the end leaves the answer whole.
void ServeCutShort(Body body, std::size_t cut, std::function<void()> atCut,
                   httplib::Response& res) {
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  // The full length is announced all the same: the client must find out
  // from the count of bytes that it did not get them all.
  const auto sent = std::min(cut, body.size);
  res.set_content_provider(
      body.size, kContentType,
      [body, sent, atCut](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset < sent)
          return SendPiece(body, offset, std::min({length, sent - offset, kStep}), sink);
        // Cut at the first byte, the answer still begins.
        SendAnswerHead();
        atCut();
        return false;
      });
}

}  // namespace

FileHost::FileHost(Script& script, const Library* library, std::string filesHost,
                   InUseCounter& openAnswers)
    : m_script(script),
      m_library(library),
      m_filesHost(std::move(filesHost)),
      m_openAnswers(openAnswers) {}

bool FileHost::Serve(const std::string& authority, const std::string& path,
                     const std::optional<Fault>& fault, const httplib::Request& req,
                     httplib::Response& res) const {
  std::shared_ptr<const ScriptedFile> scripted =
      m_script.FileFor(authority, path, req.method == "GET");
  std::optional<OpenFile> disk;
  FileValidators validators;
  if (scripted) {
    validators = {scripted->bytes.size(), scripted->modified, scripted->etag};
  } else if (m_library && authority == m_filesHost) {
    disk = OpenLibraryFile(*m_library, path);
    if (!disk) return false;
    validators = disk->validators;
  } else {
    return false;
  }
  // Answers without a body are written right after we return; those with
  // one hold this in their body until sent.
  auto open = m_openAnswers.Hold();

  res.set_header("ETag", validators.etag);
  res.set_header("Last-Modified", HttpDate(validators.modified));
  res.set_header("Accept-Ranges", "bytes");
  if (req.method != "GET" && req.method != "HEAD") {
    res.set_header("Allow", "GET, HEAD");
    AnswerText(res, 405, "method not allowed\n");
    return true;
  }
  // httplib would cut the answer to the Range itself, over our own
  // cutting; the request is ours to change (httplib holds it non-const).
  const_cast<httplib::Request&>(req).ranges.clear();
  const auto decision = DecideFileAnswer(
      {req.get_header_value("If-None-Match"), req.get_header_value("If-Modified-Since"),
       req.get_header_value("If-Range"), req.get_header_value("Range")},
      validators);
  res.status = static_cast<int>(decision.status);
  if (decision.status == FileStatus::NotModified) {
    // A 304 has no body, but httplib gives every answer without a length
    // "Content-Length: 0", which would say the file is empty; HTTP allows
    // the length only as the whole answer would have it.
    res.set_header("Content-Length", std::to_string(validators.size));
    return true;
  }
  if (decision.status == FileStatus::RangeNotSatisfiable) {
    res.set_header("Content-Range", "bytes */" + std::to_string(validators.size));
    return true;
  }
  if (decision.status == FileStatus::PartialContent) {
    const auto last = decision.range.first + decision.range.length - 1;
    res.set_header("Content-Range", "bytes " + std::to_string(decision.range.first) + "-" +
                                        std::to_string(last) + "/" +
                                        std::to_string(validators.size));
  }
  Body body = scripted ? ScriptedBody(std::move(scripted), decision.range, std::move(open))
                       : DiskBody(std::move(disk->fd), decision.range, std::move(open));
  if (!fault) {
    ServeWhole(std::move(body), res);
    return true;
  }
  switch (fault->kind) {
    case FaultKind::NoLength:
      ServeWithoutLength(std::move(body), res);
      break;
    case FaultKind::Trickle:
      ServeTrickling(std::move(body), fault->bytes, fault->intervalMs, req, m_stopping, res);
      break;
    case FaultKind::DropAfter:
      ServeCutShort(
          std::move(body), fault->bytes, [&req] { DropConnection(req); }, res);
      break;
    case FaultKind::StallAfter:
      ServeCutShort(
          std::move(body), fault->bytes, [&req, this] { Stall(req, m_stopping); }, res);
      break;
    default:
      ServeWhole(std::move(body), res);
      break;
  }
  return true;
}
