#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

// The parts of HTTP that decide what a file answer is, apart from sending
// it: validators, conditional requests and byte ranges.

// What a file answer is validated by.
struct FileValidators {
  std::uint64_t size = 0;
  std::time_t modified = 0;  // seconds
  std::string etag;          // quoted, strong
};

// The strong ETag of a file, from its time and size ("5f1e2d3c-1a2b").
std::string FileEtag(std::time_t modified, std::uint64_t size);
// An HTTP date ("Sun, 06 Nov 1994 08:49:37 GMT"); nullopt when text is none.
std::string HttpDate(std::time_t when);
std::optional<std::time_t> ParseHttpDate(std::string_view text);

struct ByteRange {
  std::uint64_t first = 0;
  std::uint64_t length = 0;
};

enum class RangeOutcome {
  Whole,          // no usable Range: the whole file, 200
  Partial,        // one satisfiable range: 206
  Unsatisfiable,  // 416 with "bytes */size"
};

struct RangeDecision {
  RangeOutcome outcome = RangeOutcome::Whole;
  ByteRange range;
};

// A Range header for a file of `size` bytes. Only one range is honoured;
// a list of several, another unit or bad syntax is ignored (the whole
// file), as HTTP allows.
RangeDecision DecideRange(std::string_view rangeHeader, std::uint64_t size);

// The request headers that make an answer conditional.
struct Conditions {
  std::string ifNoneMatch;
  std::string ifModifiedSince;
  std::string ifRange;
  std::string range;
};

enum class FileStatus {
  Ok = 200,
  PartialContent = 206,
  NotModified = 304,
  RangeNotSatisfiable = 416
};

struct FileDecision {
  FileStatus status = FileStatus::Ok;
  ByteRange range;  // the bytes to send, for 200 and 206
};

// Decides the answer to GET or HEAD of a file: 304 when the client's copy
// is current (If-None-Match, else If-Modified-Since), then the Range, which
// If-Range turns into the whole file when the file changed.
FileDecision DecideFileAnswer(const Conditions& conditions, const FileValidators& file);
