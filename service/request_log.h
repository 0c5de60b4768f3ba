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
std::string format_log_line(std::string_view method, std::string_view raw_target,
                            std::string_view normalized_url, std::string_view user_agent);

class RequestLog {
 public:
  // An empty path keeps the log in memory only. Throws when the file
  // cannot be opened, because a test run would otherwise lose its evidence
  // silently.
  explicit RequestLog(const std::string& file_path);

  void append(const std::string& line);
  std::string text() const;
  // Forgets what is in memory; the file keeps the whole history.
  void clear();

 private:
  mutable std::mutex mutex_;
  std::string lines_;
  std::ofstream file_;
};
