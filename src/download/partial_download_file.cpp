#include "download/partial_download_file.h"

#include <cstring>
#include <utility>
#include <vector>

#include "download/local_file_name.h"
#include "win/text_conversion.h"

namespace {

// Other transfers of the same URL into the same folder are stepped over;
// beyond this many something else is wrong.
constexpr int kMaxPartialAttempts = 100;
constexpr int kMaxNumberedNames = 9999;
// What lies beside a partial file is a few lines; anything longer is not ours.
constexpr DWORD kMaxInfoBytes = 64 * 1024;

bool IsNameTaken(DWORD error) {
  return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS;
}

// Renames the open file, failing when the new name is taken, so two
// downloads can never write over each other or over an earlier file.
bool RenameWithoutReplacing(HANDLE file, const std::string& newPath) {
  const std::wstring name = win::WideFromAnsi(newPath);
  if (name.empty()) return false;
  const size_t nameBytes = name.size() * sizeof(wchar_t);
  std::vector<unsigned char> buffer(sizeof(FILE_RENAME_INFO) + nameBytes);
  auto* info = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  info->ReplaceIfExists = FALSE;
  info->RootDirectory = nullptr;
  info->FileNameLength = static_cast<DWORD>(nameBytes);
  std::memcpy(info->FileName, name.data(), nameBytes);
  return SetFileInformationByHandle(file, FileRenameInfo, info,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}

std::optional<std::string> ReadSmallFile(const std::string& path) {
  win::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                                   OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return std::nullopt;
  std::string text(kMaxInfoBytes + 1, '\0');
  DWORD read = 0;
  if (!ReadFile(file.Get(), text.data(), kMaxInfoBytes + 1, &read, nullptr) || read > kMaxInfoBytes)
    return std::nullopt;
  text.resize(read);
  return text;
}

bool WriteAll(HANDLE file, const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(file, data, size, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

std::optional<std::uint64_t> SizeOf(HANDLE file) {
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file, &size) || size.QuadPart < 0) return std::nullopt;
  return static_cast<std::uint64_t>(size.QuadPart);
}

bool SeekTo(HANDLE file, std::uint64_t offset) {
  LARGE_INTEGER to{};
  to.QuadPart = static_cast<LONGLONG>(offset);
  return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) != FALSE;
}

}  // namespace

std::optional<PartialDownloadFile> PartialDownloadFile::Open(const std::string& folder,
                                                             const std::string& url) {
  for (int attempt = 0; attempt < kMaxPartialAttempts; ++attempt) {
    const std::string path = folder + "\\" + PartialFileName(url, attempt);
    // No sharing for writers: one transfer per partial file. DELETE access
    // is what renaming it needs.
    win::FileHandle file(CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE,
                                     FILE_SHARE_READ, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                                     nullptr));
    if (!file) {
      if (GetLastError() == ERROR_SHARING_VIOLATION) continue;
      return std::nullopt;
    }
    PartialDownloadFile partial(std::move(file), path);
    const std::optional<std::uint64_t> size = SizeOf(partial.m_file.Get());
    if (!size) return std::nullopt;
    if (const auto text = ReadSmallFile(partial.InfoPath()))
      partial.m_info = ParseResumeInfo(*text);
    // Bytes of another URL (the names' hashes met), or more than the whole,
    // or bytes without a record of what they are: nothing to continue.
    if (partial.m_info && partial.m_info->url == url && *size <= partial.m_info->total) {
      partial.m_size = *size;
      if (!SeekTo(partial.m_file.Get(), *size)) return std::nullopt;
    } else if (!partial.StartOver()) {
      return std::nullopt;
    }
    return partial;
  }
  SetLastError(ERROR_FILE_EXISTS);
  return std::nullopt;
}

PartialDownloadFile::PartialDownloadFile(win::FileHandle file, std::string path)
    : m_file(std::move(file)), m_path(std::move(path)) {}

PartialDownloadFile::PartialDownloadFile(PartialDownloadFile&& other) noexcept
    : m_file(std::move(other.m_file)),
      m_path(std::move(other.m_path)),
      m_info(std::move(other.m_info)),
      m_size(other.m_size) {}

PartialDownloadFile::~PartialDownloadFile() = default;

std::string PartialDownloadFile::InfoPath() const {
  const std::size_t slash = m_path.rfind('\\');
  return m_path.substr(0, slash + 1) + ResumeInfoFileName(m_path.substr(slash + 1));
}

void PartialDownloadFile::DropInfo() {
  m_info.reset();
  DeleteFileA(InfoPath().c_str());
}

bool PartialDownloadFile::StartOver() {
  // The record goes first: bytes without one are never continued.
  DropInfo();
  if (m_size == 0 && SizeOf(m_file.Get()) == std::uint64_t{0}) return true;
  m_size = 0;
  // Truncating an empty new file would only make some file systems write
  // this one out at once when it closes, as if it replaced another.
  return SeekTo(m_file.Get(), 0) && SetEndOfFile(m_file.Get());
}

void PartialDownloadFile::SetInfo(const ResumeInfo& info) {
  DropInfo();
  const std::optional<std::string> text = FormatResumeInfo(info);
  if (!text) return;
  const std::string path = InfoPath();
  win::FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return;
  if (!WriteAll(file.Get(), text->data(), static_cast<DWORD>(text->size()))) {
    file.Reset();
    DeleteFileA(path.c_str());
    return;
  }
  m_info = info;
}

bool PartialDownloadFile::Write(const char* data, DWORD size) {
  if (!WriteAll(m_file.Get(), data, size)) return false;
  m_size += size;
  return true;
}

std::optional<std::string> PartialDownloadFile::Commit(const std::string& folder,
                                                       const std::string& name) {
  for (int number = 0; number <= kMaxNumberedNames; ++number) {
    const std::string path = folder + "\\" + (number == 0 ? name : NumberedFileName(name, number));
    if (RenameWithoutReplacing(m_file.Get(), path)) {
      const std::string infoPath = InfoPath();
      m_file.Reset();
      m_path.clear();
      m_info.reset();
      DeleteFileA(infoPath.c_str());
      return path;
    }
    const DWORD error = GetLastError();
    if (!IsNameTaken(error)) {
      Discard();
      SetLastError(error);
      return std::nullopt;
    }
  }
  Discard();
  SetLastError(ERROR_FILE_EXISTS);
  return std::nullopt;
}

void PartialDownloadFile::Discard() {
  if (!m_file) return;
  m_file.Reset();
  DropInfo();
  DeleteFileA(m_path.c_str());
  m_path.clear();
}

void RemoveStalePartialFiles(const std::string& folder, std::chrono::hours maxAge) {
  FILETIME nowFileTime{};
  GetSystemTimeAsFileTime(&nowFileTime);
  const auto asCount = [](const FILETIME& time) {
    return (static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime;
  };
  // File times count 100-nanosecond steps.
  const std::uint64_t maxAgeTicks =
      static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::seconds>(maxAge).count()) *
      10'000'000;
  const std::uint64_t now = asCount(nowFileTime);

  WIN32_FIND_DATAA entry{};
  win::FindHandle listing(FindFirstFileA((folder + "\\~tunevolt-*").c_str(), &entry));
  if (!listing) return;
  do {
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
    if (!IsPartialDownloadName(entry.cFileName)) continue;
    const std::uint64_t written = asCount(entry.ftLastWriteTime);
    if (written < now && now - written > maxAgeTicks)
      DeleteFileA((folder + "\\" + entry.cFileName).c_str());
  } while (FindNextFileA(listing.Get(), &entry));
}
