// Stands in for the browser and the media player in the test prefix.
//   shell_recorder.exe LOG_FILE WHAT...
// Appends WHAT (the remaining arguments, joined by blanks) as one line to
// LOG_FILE and ends, so a test can see what the program had the shell open.
// Exits with 2 on a missing argument and 1 when the line could not be written,
// so a broken registration is loud in Wine's output rather than quiet.
#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

class File {
 public:
  explicit File(HANDLE handle) : m_handle(handle) {}
  ~File() {
    if (m_handle != INVALID_HANDLE_VALUE) CloseHandle(m_handle);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  HANDLE Get() const { return m_handle; }

 private:
  HANDLE m_handle;
};

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (__argc < 3) return 2;
  std::string line;
  for (int i = 2; i < __argc; ++i) {
    if (i > 2) line += ' ';
    line += __argv[i];
  }
  line += '\n';

  // Append-only access: every write lands at the end, whoever else writes.
  File log(CreateFileA(__argv[1], FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                       OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (log.Get() == INVALID_HANDLE_VALUE) return 1;
  DWORD written = 0;
  if (!WriteFile(log.Get(), line.data(), static_cast<DWORD>(line.size()), &written, nullptr) ||
      written != line.size())
    return 1;
  return 0;
}
