#pragma once

#include <fstream>
#include <mutex>
#include <string>
#include <string_view>

// One line per proxied request, tab-separated, so a test can assert the
// exact wire format the program used:
//   method, raw target, normalized absolute URL, User-Agent.
// None of the fields can hold a line break (HTTP framing forbids it in the
// request line and header values), so a line is always one request.
std::string FormatLogLine(std::string_view method, std::string_view rawTarget,
                          std::string_view normalizedUrl, std::string_view userAgent);

class RequestLog {
 public:
  // An empty path keeps the log in memory only. Throws when the file
  // cannot be opened, because a test run would otherwise lose its evidence
  // silently.
  explicit RequestLog(const std::string& filePath);

  void Append(const std::string& line);
  std::string Text() const;
  // Forgets what is in memory; the file keeps the whole history.
  void Clear();

 private:
  mutable std::mutex m_mutex;
  std::string m_lines;
  std::ofstream m_file;
};
