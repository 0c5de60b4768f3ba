#pragma once

#include <deque>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

// One line per proxied request, tab-separated, so a test can assert the
// exact wire format the program used:
//   method, raw target, normalized absolute URL, User-Agent, Range, If-Range
// (a header that was not sent: an empty field). Fields only ever come at
// the end, so a reader of the first ones keeps working. None of the fields
// can hold a line break (HTTP framing forbids it in the request line and
// header values), so a line is always one request. A header value may hold
// a tab, though: it is written as a space, or it would split its field and
// shift every later one.
std::string FormatLogLine(std::string_view method, std::string_view rawTarget,
                          std::string_view normalizedUrl, std::string_view userAgent,
                          std::string_view range, std::string_view ifRange);

// The log the tests read through --control. Kept in memory only when
// asked for, and then only the latest lines up to a bound, so a long run
// cannot grow the service without limit.
class RequestLog {
 public:
  // An empty path keeps no file. Throws when the file cannot be opened,
  // because a test run would otherwise lose its evidence silently.
  RequestLog(const std::string& filePath, bool keepInMemory);

  void Append(const std::string& line);
  std::string Text() const;
  // Forgets what is in memory; the file keeps the whole history.
  void Clear();

  static constexpr std::size_t kMaxMemoryBytes = 4 * 1024 * 1024;

 private:
  mutable std::mutex m_mutex;
  bool m_keepInMemory;
  std::deque<std::string> m_lines;
  std::size_t m_bytes = 0;
  std::ofstream m_file;
};
