#include "request_log.h"

#include <stdexcept>

std::string FormatLogLine(std::string_view method, std::string_view rawTarget,
                          std::string_view normalizedUrl, std::string_view userAgent) {
  std::string line;
  line.reserve(method.size() + rawTarget.size() + normalizedUrl.size() + userAgent.size() + 4);
  line.append(method).append("\t");
  line.append(rawTarget).append("\t");
  line.append(normalizedUrl).append("\t");
  line.append(userAgent).append("\n");
  return line;
}

RequestLog::RequestLog(const std::string& filePath) {
  if (filePath.empty()) return;
  m_file.open(filePath, std::ios::binary | std::ios::app);
  if (!m_file) throw std::runtime_error("cannot open log file " + filePath);
}

void RequestLog::Append(const std::string& line) {
  std::lock_guard lock(m_mutex);
  m_lines += line;
  if (m_file.is_open())
    m_file.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
}

std::string RequestLog::Text() const {
  std::lock_guard lock(m_mutex);
  return m_lines;
}

void RequestLog::Clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
}
