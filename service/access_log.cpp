/*
 * Turns each request record into one combined-format access line and appends it to a file, or to
 * standard error when the path is empty. FormatAccessLine builds the line without any lock. Write
 * takes the mutex only around the write and flush, so lines from concurrent requests never
 * interleave. Reopen opens the path again outside the lock and swaps the handle under it; when
 * that open fails, the old file stays in use.
 */
#include "access_log.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <iostream>
#include <stdexcept>

namespace {

std::string Escaped(std::string_view text) {
  // An empty field logs as a dash, as the combined format does for absent values.
  if (text.empty()) return "-";
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    // Each of these bytes becomes a four-character \xHH escape; for example, a tab (0x09) is
    // written as \x09. A field therefore cannot close its quotes or end the line.
    if (byte < 0x20 || byte == 0x7F || c == '"' || c == '\\') {
      char hex[5];
      std::snprintf(hex, sizeof hex, "\\x%02X", byte);
      out += hex;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

std::string FormatAccessLine(const RequestRecord& record) {
  const auto seconds = std::chrono::system_clock::to_time_t(record.received);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char when[40];
  // The time is formatted in UTC, so the zone is always +0000; the buffer easily holds the
  // 26-character stamp.
  std::strftime(when, sizeof when, "%d/%b/%Y:%H:%M:%S +0000", &utc);
  char duration[32];
  // Seconds with three decimals: a 4 ms request prints as 0.004.
  std::snprintf(duration, sizeof duration, "%.3f",
                std::chrono::duration<double>(record.duration).count());
  std::string line = Escaped(record.clientAddress);
  line += " - - [";
  line += when;
  line += "] \"" + Escaped(record.method) + " " + Escaped(record.target) + " " +
          Escaped(record.version) + "\" ";
  line += std::to_string(record.status) + " " + std::to_string(record.bytesSent);
  line += " \"" + Escaped(record.referer) + "\" \"" + Escaped(record.userAgent) + "\" ";
  line += duration;
  line += '\n';
  return line;
}

AccessLog::AccessLog(std::string path) : m_path(std::move(path)) {
  if (m_path.empty()) return;
  m_file.reset(std::fopen(m_path.c_str(), "a"));
  if (!m_file)
    throw std::runtime_error("cannot open access log " + m_path + ": " + std::strerror(errno));
}

void AccessLog::Write(const RequestRecord& record) {
  const auto line = FormatAccessLine(record);
  std::lock_guard lock(m_mutex);
  // The handle is chosen under the lock so a concurrent Reopen cannot swap it mid-write.
  std::FILE* out = m_file ? m_file.get() : stderr;
  std::fwrite(line.data(), 1, line.size(), out);
  std::fflush(out);
}

void AccessLog::Reopen() {
  if (m_path.empty()) return;
  // Opened before taking the lock so a slow open never blocks writers; the assignment below closes
  // the old file through Close.
  std::unique_ptr<std::FILE, Close> reopened(std::fopen(m_path.c_str(), "a"));
  if (!reopened) {
    std::cerr << "tunevolt-service: cannot reopen access log " << m_path << ": "
              << std::strerror(errno) << "\n";
    return;
  }
  std::lock_guard lock(m_mutex);
  m_file = std::move(reopened);
}
