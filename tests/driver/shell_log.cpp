/*
 * Reads and empties the file in which every shell opening is recorded as one line; its path comes
 * from TUNEVOLT_SHELL_LOG through WindowsPathOf. ClearShellLog truncates the file before a test,
 * ShellLog parses the complete lines present now, and WaitForShellLog polls ShellLog until enough
 * lines appear.
 */
#include "driver/shell_log.h"

#include "driver/environment.h"
#include "driver/handles.h"

#include <optional>

namespace driver {

namespace {

std::string ShellLogPath() { return WindowsPathOf(RequiredEnvironment("TUNEVOLT_SHELL_LOG")); }

// Reads in 4 KB pieces until ReadFile reports zero bytes, which is the end of the file.
std::string ReadWholeFile(const std::string& path) {
  // The recorder may be appending right now: share everything.
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_READ,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                    OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw DriverError("cannot open the shell log " + path);
  std::string text;
  char buffer[4096];
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer, sizeof buffer, &read, nullptr))
      throw DriverError("cannot read the shell log " + path);
    if (read == 0) return text;
    text.append(buffer, read);
  }
}

}  // namespace

void ClearShellLog() {
  const std::string path = ShellLogPath();
  // CREATE_ALWAYS truncates an existing file to zero length or creates a missing one; nothing is
  // written, and FileHandle closes the handle at once.
  const FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                    nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) throw DriverError("cannot empty the shell log " + path);
}

std::vector<std::string> ShellLog() {
  const std::string text = ReadWholeFile(ShellLogPath());
  std::vector<std::string> lines;
  size_t start = 0;
  // A line still being written (no line end yet) is not counted.
  for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    std::string line = text.substr(start, end - start);
    // Drops a trailing CR, so lines written with CRLF compare equal to plain text.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return lines;
}

std::vector<std::string> WaitForShellLog(size_t count, Duration timeout) {
  return WaitForValue<std::vector<std::string>>(
      [&]() -> std::optional<std::vector<std::string>> {
        std::vector<std::string> lines = ShellLog();
        // Too few lines keeps the poll going. Once enough exist, all of them are returned, so the
        // caller may get more than count.
        if (lines.size() < count) return std::nullopt;
        return lines;
      },
      "the shell to open " + std::to_string(count) + " thing(s)", timeout);
}

}  // namespace driver
