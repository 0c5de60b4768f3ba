#include "request_log.h"

#include <stdexcept>

std::string format_log_line(std::string_view method, std::string_view raw_target,
                            std::string_view normalized_url, std::string_view user_agent) {
  std::string line;
  line.reserve(method.size() + raw_target.size() + normalized_url.size() + user_agent.size() + 4);
  line.append(method).append("\t");
  line.append(raw_target).append("\t");
  line.append(normalized_url).append("\t");
  line.append(user_agent).append("\n");
  return line;
}

RequestLog::RequestLog(const std::string& file_path) {
  if (file_path.empty()) return;
  file_.open(file_path, std::ios::binary | std::ios::app);
  if (!file_) throw std::runtime_error("cannot open log file " + file_path);
}

void RequestLog::append(const std::string& line) {
  std::lock_guard lock(mutex_);
  lines_ += line;
  if (file_.is_open()) file_.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
}

std::string RequestLog::text() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

void RequestLog::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}
