#include "file_host.h"

#include "connection_drop.h"
#include "percent_encoding.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <stdexcept>
#include <thread>

namespace {

constexpr const char* kContentType = "audio/mpeg";
// Big enough to keep loopback busy, small enough to stream a large file
// without holding it whole.
constexpr std::size_t kStep = 64 * 1024;

// The bytes of one answer, read piece by piece.
struct Body {
  std::size_t size = 0;
  // Appends up to length bytes from offset to out; false when they cannot be read.
  std::function<bool(std::size_t offset, std::size_t length, std::string& out)> read;
};

Body ScriptedBody(std::shared_ptr<const std::string> bytes) {
  const auto size = bytes->size();
  return {size,
          [bytes = std::move(bytes)](std::size_t offset, std::size_t length, std::string& out) {
            out.append(*bytes, offset, length);
            return true;
          }};
}

std::optional<Body> FileBody(const std::filesystem::path& path) {
  auto in = std::make_shared<std::ifstream>(path, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!*in || error) return std::nullopt;
  return Body{static_cast<std::size_t>(size),
              [in](std::size_t offset, std::size_t length, std::string& out) {
                const auto start = out.size();
                out.resize(start + length);
                in->seekg(static_cast<std::streamoff>(offset));
                in->read(out.data() + start, static_cast<std::streamsize>(length));
                return in->gcount() == static_cast<std::streamsize>(length);
              }};
}

// Writes length bytes of the body from offset; false when reading or the
// client failed.
bool SendPiece(const Body& body, std::size_t offset, std::size_t length, httplib::DataSink& sink) {
  std::string piece;
  return body.read(offset, length, piece) && sink.write(piece.data(), piece.size());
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

void ServeTrickling(Body body, std::size_t step, int intervalMs, httplib::Response& res) {
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  res.set_content_provider(
      body.size, kContentType,
      [body, step, intervalMs](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // The first step goes at once, so the client learns the length
        // and sees bytes arrive before the first pause.
        if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(intervalMs));
        return SendPiece(body, offset, std::min(length, step), sink);
      });
}

void ServeCutShort(Body body, std::size_t cut, const httplib::Request& req,
                   httplib::Response& res) {
  // An empty body has nothing to cut, and a cut at or past the end
  // leaves the answer whole.
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  // The full length is announced all the same: the client must find out
  // from the count of bytes that it did not get them all.
  const auto sent = std::min(cut, body.size);
  res.set_content_provider(
      body.size, kContentType,
      [body, sent, &req](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        if (offset < sent)
          return SendPiece(body, offset, std::min({length, sent - offset, kStep}), sink);
        DropConnection(req);
        return false;
      });
}

}  // namespace

std::optional<std::filesystem::path> FileBelow(const std::filesystem::path& folder,
                                               const std::string& wirePath) {
  const auto decoded = PercentDecode(wirePath);
  if (decoded.empty() || decoded.front() != '/' || decoded.find('\0') != std::string::npos)
    return std::nullopt;
  std::filesystem::path relative;
  std::size_t start = 1;
  while (start <= decoded.size()) {
    const auto end = std::min(decoded.find('/', start), decoded.size());
    const auto segment = decoded.substr(start, end - start);
    if (segment == "..") return std::nullopt;
    if (!segment.empty() && segment != ".") relative /= segment;
    start = end + 1;
  }
  if (relative.empty()) return std::nullopt;
  const auto path = folder / relative;
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  return path;
}

FileHost::FileHost(const Script& script, std::filesystem::path folder, std::string folderHost)
    : m_script(script), m_folder(std::move(folder)), m_folderHost(std::move(folderHost)) {
  std::error_code error;
  if (!m_folder.empty() && !std::filesystem::is_directory(m_folder, error))
    throw std::runtime_error("cannot serve files from " + m_folder.string() + ": not a folder");
}

std::optional<std::filesystem::path> FileHost::FolderFile(const std::string& authority,
                                                          const std::string& path) const {
  if (m_folder.empty() || authority != m_folderHost) return std::nullopt;
  return FileBelow(m_folder, path);
}

bool FileHost::Serve(const std::string& authority, const std::string& path,
                     const std::optional<Fault>& fault, const httplib::Request& req,
                     httplib::Response& res) const {
  std::optional<Body> body;
  if (auto scripted = m_script.FileFor(authority, path))
    body = ScriptedBody(std::move(scripted));
  else if (const auto file = FolderFile(authority, path))
    body = FileBody(*file);
  if (!body) return false;

  res.status = 200;
  if (!fault) {
    ServeWhole(std::move(*body), res);
    return true;
  }
  switch (fault->kind) {
    case FaultKind::NoLength:
      ServeWithoutLength(std::move(*body), res);
      break;
    case FaultKind::Trickle:
      ServeTrickling(std::move(*body), fault->bytes, fault->intervalMs, res);
      break;
    case FaultKind::DropAfter:
      ServeCutShort(std::move(*body), fault->bytes, req, res);
      break;
    default:
      ServeWhole(std::move(*body), res);
      break;
  }
  return true;
}
