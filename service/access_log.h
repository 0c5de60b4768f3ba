#pragma once

#include "http_server.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

// The access log operators read: one line per request in the combined log
// format, with the time taken in seconds added at the end (as nginx's
// $request_time):
//   127.0.0.1 - - [10/Oct/2024:13:55:36 +0000] "GET /x HTTP/1.1" 200 2326 "-" "UA" 0.004
// Quotes, backslashes and control bytes inside fields are escaped (\x22),
// so no client can forge or break a line.
std::string FormatAccessLine(const RequestRecord& record);

class AccessLog {
 public:
  // An empty path writes to standard error. Throws, naming the file and
  // the system's reason, when the file cannot be opened.
  explicit AccessLog(std::string path);

  void Write(const RequestRecord& record);
  // For log rotation: the file is opened again under its name. Keeps the
  // old file when the new one cannot be opened, and says so.
  void Reopen();

 private:
  struct Close {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };
  std::string m_path;
  std::mutex m_mutex;
  std::unique_ptr<std::FILE, Close> m_file;
};
