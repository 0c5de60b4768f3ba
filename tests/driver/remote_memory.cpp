/*
 * Opens the process that owns a window and commits a read-write block of the requested size there.
 * Write and Read check the offset and size against that block, then copy through
 * WriteProcessMemory and ReadProcessMemory. The destructor releases the block.
 */
#include "driver/remote_memory.h"

#include "driver/wait.h"

namespace driver {

RemoteMemory::RemoteMemory(HWND windowOfProcess, size_t size) : size_(size) {
  DWORD processId = 0;
  // Only the process id is taken; the window is not used after this.
  GetWindowThreadProcessId(windowOfProcess, &processId);
  process_.Reset(
      OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE, processId));
  if (!process_) throw DriverError("cannot open the process of a window");
  address_ =
      VirtualAllocEx(process_.Get(), nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE);
  if (!address_) throw DriverError("cannot allocate memory in the process of a window");
}

// MEM_RELEASE with size 0 frees the whole block VirtualAllocEx returned.
RemoteMemory::~RemoteMemory() { VirtualFreeEx(process_.Get(), address_, 0, MEM_RELEASE); }

LPARAM RemoteMemory::Address(size_t offset) const {
  return reinterpret_cast<LPARAM>(static_cast<char*>(address_) + offset);
}

void RemoteMemory::Write(size_t offset, const void* data, size_t size) {
  Check(offset, size);
  if (!WriteProcessMemory(process_.Get(), reinterpret_cast<void*>(Address(offset)), data, size,
                          nullptr))
    throw DriverError("cannot write into the process of a window");
}

void RemoteMemory::Read(size_t offset, void* data, size_t size) const {
  Check(offset, size);
  if (!ReadProcessMemory(process_.Get(), reinterpret_cast<const void*>(Address(offset)), data, size,
                         nullptr))
    throw DriverError("cannot read from the process of a window");
}

void RemoteMemory::Check(size_t offset, size_t size) const {
  // For example, with a 16-byte block, offset 12 and size 8 reach byte 20 and throw.
  if (offset + size > size_) throw DriverError("remote memory overrun");
}

}  // namespace driver
