#pragma once
// Owners for the handles the driver takes, on the program's own owner
// (win/unique_handle.h). The kinds the program owns too come from its layer
// as they are; only the kinds the program never takes are added here.
#include <winsock2.h>
#include <windows.h>

#include "win/kernel_handles.h"
#include "win/unique_handle.h"

namespace driver {

// Processes, threads, events: null when absent.
using win::KernelHandle;
// Files, and tool-help snapshots, which also report failure as
// INVALID_HANDLE_VALUE and are closed with CloseHandle.
using win::FileHandle;
using SnapshotHandle = win::FileHandle;

struct SocketTraits {
  using Handle = SOCKET;
  static Handle Invalid() { return INVALID_SOCKET; }
  static void Close(Handle h) { closesocket(h); }
};
using SocketHandle = win::UniqueHandle<SocketTraits>;

struct RegistryKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { RegCloseKey(h); }
};
using RegistryKeyHandle = win::UniqueHandle<RegistryKeyTraits>;

struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { FreeLibrary(h); }
};
using ModuleHandle = win::UniqueHandle<ModuleTraits>;

struct DesktopTraits {
  using Handle = HDESK;
  static Handle Invalid() { return nullptr; }
  static void Close(Handle h) { CloseDesktop(h); }
};
using DesktopHandle = win::UniqueHandle<DesktopTraits>;

}  // namespace driver
