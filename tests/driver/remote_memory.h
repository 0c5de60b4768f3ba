#pragma once
// A block of memory in the process that owns a window, for messages whose
// request or answer is a pointer, which the system does not carry across
// processes (the list view's and header's own messages).
#include "driver/handles.h"

#include <windows.h>

#include <cstddef>

namespace driver {

class RemoteMemory {
 public:
  // Throws DriverError when the process cannot be opened or the block not made.
  RemoteMemory(HWND windowOfProcess, size_t size);
  ~RemoteMemory();
  RemoteMemory(const RemoteMemory&) = delete;
  RemoteMemory& operator=(const RemoteMemory&) = delete;

  // The block's address in the other process, to put into a message.
  LPARAM Address(size_t offset = 0) const;

  void Write(size_t offset, const void* data, size_t size);
  void Read(size_t offset, void* data, size_t size) const;

  template <typename T>
  void Put(const T& value, size_t offset = 0) {
    Write(offset, &value, sizeof value);
  }
  template <typename T>
  T Get(size_t offset = 0) const {
    T value{};
    Read(offset, &value, sizeof value);
    return value;
  }

 private:
  void Check(size_t offset, size_t size) const;

  KernelHandle process_;
  void* address_ = nullptr;
  size_t size_;
};

}  // namespace driver
