/*
 * Formats one tab-separated line per proxied request and keeps those lines. RequestLog::Append
 * writes each line to an optional append-mode file and, when memory keeping is on, to a deque
 * trimmed from the front to kMaxMemoryBytes. Text and Clear touch only the memory copy, and one
 * mutex guards every method.
 */
#include "request_log.h"

#include <stdexcept>

std::string FormatLogLine(std::string_view method, std::string_view rawTarget,
                          std::string_view normalizedUrl, std::string_view userAgent,
                          std::string_view range, std::string_view ifRange) {
  std::string line;
  for (const auto field : {method, rawTarget, normalizedUrl, userAgent, range, ifRange}) {
    for (const char c : field) line += c == '\t' ? ' ' : c;
    line += '\t';
  }
  // The last field's trailing tab becomes the newline; the field list is never empty, so back()
  // always exists.
  line.back() = '\n';
  return line;
}

RequestLog::RequestLog(const std::string& filePath, bool keepInMemory)
    : m_keepInMemory(keepInMemory) {
  if (filePath.empty()) return;
  m_file.open(filePath, std::ios::binary | std::ios::app);
  if (!m_file) throw std::runtime_error("cannot open log file " + filePath);
}

void RequestLog::Append(const std::string& line) {
  std::lock_guard lock(m_mutex);
  if (m_keepInMemory) {
    m_lines.push_back(line);
    m_bytes += line.size();
    // The oldest lines go first; a single line larger than the bound empties the deque, itself
    // included.
    while (m_bytes > kMaxMemoryBytes && !m_lines.empty()) {
      m_bytes -= m_lines.front().size();
      m_lines.pop_front();
    }
  }
  if (m_file.is_open())
    m_file.write(line.data(), static_cast<std::streamsize>(line.size())).flush();
}

std::string RequestLog::Text() const {
  std::lock_guard lock(m_mutex);
  std::string text;
  text.reserve(m_bytes);
  for (const auto& line : m_lines) text += line;
  return text;
}

void RequestLog::Clear() {
  std::lock_guard lock(m_mutex);
  m_lines.clear();
  m_bytes = 0;
}
