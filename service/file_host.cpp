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

Body scripted_body(std::shared_ptr<const std::string> bytes) {
  const auto size = bytes->size();
  return {size,
          [bytes = std::move(bytes)](std::size_t offset, std::size_t length, std::string& out) {
            out.append(*bytes, offset, length);
            return true;
          }};
}

std::optional<Body> file_body(const std::filesystem::path& path) {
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
bool send_piece(const Body& body, std::size_t offset, std::size_t length, httplib::DataSink& sink) {
  std::string piece;
  return body.read(offset, length, piece) && sink.write(piece.data(), piece.size());
}

void serve_whole(Body body, httplib::Response& res) {
  // httplib takes a provider of length 0 for one without a length.
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  res.set_content_provider(body.size, kContentType,
                           [body](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
                             return send_piece(body, offset, std::min(length, kStep), sink);
                           });
}

void serve_without_length(Body body, httplib::Response& res) {
  res.set_chunked_content_provider(
      kContentType, [body](std::size_t offset, httplib::DataSink& sink) {
        if (offset >= body.size) {
          sink.done();
          return true;
        }
        return send_piece(body, offset, std::min(body.size - offset, kStep), sink);
      });
}

void serve_trickling(Body body, std::size_t step, int interval_ms, httplib::Response& res) {
  if (body.size == 0) {
    res.set_content("", kContentType);
    return;
  }
  res.set_content_provider(
      body.size, kContentType,
      [body, step, interval_ms](std::size_t offset, std::size_t length, httplib::DataSink& sink) {
        // The first step goes at once, so the client learns the length
        // and sees bytes arrive before the first pause.
        if (offset > 0) std::this_thread::sleep_for(std::chrono::milliseconds(interval_ms));
        return send_piece(body, offset, std::min(length, step), sink);
      });
}

void serve_cut_short(Body body, std::size_t cut, const httplib::Request& req,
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
          return send_piece(body, offset, std::min({length, sent - offset, kStep}), sink);
        drop_connection(req);
        return false;
      });
}

}  // namespace

std::optional<std::filesystem::path> file_below(const std::filesystem::path& folder,
                                                const std::string& wire_path) {
  const auto decoded = percent_decode(wire_path);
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

FileHost::FileHost(const Script& script, std::filesystem::path folder, std::string folder_host)
    : script_(script), folder_(std::move(folder)), folder_host_(std::move(folder_host)) {
  std::error_code error;
  if (!folder_.empty() && !std::filesystem::is_directory(folder_, error))
    throw std::runtime_error("cannot serve files from " + folder_.string() + ": not a folder");
}

std::optional<std::filesystem::path> FileHost::folder_file(const std::string& authority,
                                                           const std::string& path) const {
  if (folder_.empty() || authority != folder_host_) return std::nullopt;
  return file_below(folder_, path);
}

bool FileHost::serve(const std::string& authority, const std::string& path,
                     const std::optional<Fault>& fault, const httplib::Request& req,
                     httplib::Response& res) const {
  std::optional<Body> body;
  if (auto scripted = script_.file_for(authority, path))
    body = scripted_body(std::move(scripted));
  else if (const auto file = folder_file(authority, path))
    body = file_body(*file);
  if (!body) return false;

  res.status = 200;
  if (!fault) {
    serve_whole(std::move(*body), res);
    return true;
  }
  switch (fault->kind) {
    case FaultKind::NoLength:
      serve_without_length(std::move(*body), res);
      break;
    case FaultKind::Trickle:
      serve_trickling(std::move(*body), fault->bytes, fault->interval_ms, res);
      break;
    case FaultKind::DropAfter:
      serve_cut_short(std::move(*body), fault->bytes, req, res);
      break;
    default:
      serve_whole(std::move(*body), res);
      break;
  }
  return true;
}
