#include "download/partial_download_file.h"

#include <cstring>
#include <utility>
#include <vector>

#include "download/local_file_name.h"
#include "win/text_conversion.h"

namespace {

// Leftovers of crashed runs that had the same process and thread ids are
// stepped over; beyond this many something else is wrong.
constexpr int kMaxPartialAttempts = 100;
constexpr int kMaxNumberedNames = 9999;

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

}  // namespace

std::optional<PartialDownloadFile> PartialDownloadFile::Create(const std::string& folder) {
  for (int attempt = 0; attempt < kMaxPartialAttempts; ++attempt) {
    const std::string path =
        folder + "\\" + PartialFileName(GetCurrentProcessId(), GetCurrentThreadId(), attempt);
    // DELETE access: needed to mark the file for deletion and to rename it.
    // Readers are welcome meanwhile; writers and deleters are not.
    win::FileHandle file(CreateFileA(path.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_READ, nullptr,
                                     CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
      if (IsNameTaken(GetLastError())) continue;
      return std::nullopt;
    }
    PartialDownloadFile partial(std::move(file), path);
    // Should the file system not take the mark, the destructor still deletes
    // the file on every way out but a killed process.
    partial.m_markedForDeletion = partial.MarkForDeletion(true);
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
      m_markedForDeletion(other.m_markedForDeletion) {}

PartialDownloadFile::~PartialDownloadFile() { Discard(); }

bool PartialDownloadFile::Write(const char* data, DWORD size) {
  while (size > 0) {
    DWORD written = 0;
    if (!WriteFile(m_file.Get(), data, size, &written, nullptr)) return false;
    if (written == 0) {
      SetLastError(ERROR_WRITE_FAULT);
      return false;
    }
    data += written;
    size -= written;
  }
  return true;
}

std::optional<std::string> PartialDownloadFile::Commit(const std::string& folder,
                                                       const std::string& name) {
  // A file marked for deletion would be deleted under its new name too.
  if (m_markedForDeletion && !MarkForDeletion(false)) {
    const DWORD error = GetLastError();
    Discard();
    SetLastError(error);
    return std::nullopt;
  }
  m_markedForDeletion = false;

  for (int number = 0; number <= kMaxNumberedNames; ++number) {
    const std::string path = folder + "\\" + (number == 0 ? name : NumberedFileName(name, number));
    if (RenameWithoutReplacing(m_file.Get(), path)) {
      m_file.Reset();
      m_path.clear();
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

bool PartialDownloadFile::MarkForDeletion(bool deleteOnClose) {
  FILE_DISPOSITION_INFO disposition{};
  disposition.DeleteFile = deleteOnClose ? TRUE : FALSE;
  return SetFileInformationByHandle(m_file.Get(), FileDispositionInfo, &disposition,
                                    sizeof disposition) != FALSE;
}

void PartialDownloadFile::Discard() {
  if (!m_file) return;
  m_file.Reset();
  if (!m_markedForDeletion) DeleteFileA(m_path.c_str());
  m_path.clear();
}
