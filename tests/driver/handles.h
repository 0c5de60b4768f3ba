#pragma once
// Owners for the handles the driver takes. Each closes its handle exactly once,
// on every path out of the code that took it.
#include <winsock2.h>
#include <windows.h>

#include <utility>

namespace driver {

template <typename Traits>
class Unique {
 public:
  using Value = typename Traits::Value;

  Unique() = default;
  explicit Unique(Value value) : value_(value) {}
  ~Unique() { reset(); }

  Unique(Unique&& other) noexcept : value_(std::exchange(other.value_, Traits::Invalid())) {}
  Unique& operator=(Unique&& other) noexcept {
    if (this != &other) reset(std::exchange(other.value_, Traits::Invalid()));
    return *this;
  }
  Unique(const Unique&) = delete;
  Unique& operator=(const Unique&) = delete;

  Value get() const { return value_; }
  bool valid() const { return value_ != Traits::Invalid(); }
  explicit operator bool() const { return valid(); }

  void reset(Value value = Traits::Invalid()) {
    if (valid()) Traits::Close(value_);
    value_ = value;
  }

 private:
  Value value_ = Traits::Invalid();
};

// Process, thread and event handles: null when absent.
struct KernelHandleTraits {
  using Value = HANDLE;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { CloseHandle(value); }
};
using UniqueHandle = Unique<KernelHandleTraits>;

// Tool-help snapshots report failure as INVALID_HANDLE_VALUE, not null.
struct SnapshotTraits {
  using Value = HANDLE;
  static Value Invalid() { return INVALID_HANDLE_VALUE; }
  static void Close(Value value) { CloseHandle(value); }
};
using UniqueSnapshot = Unique<SnapshotTraits>;

struct SocketTraits {
  using Value = SOCKET;
  static Value Invalid() { return INVALID_SOCKET; }
  static void Close(Value value) { closesocket(value); }
};
using UniqueSocket = Unique<SocketTraits>;

struct RegistryKeyTraits {
  using Value = HKEY;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { RegCloseKey(value); }
};
using UniqueRegistryKey = Unique<RegistryKeyTraits>;

struct ModuleTraits {
  using Value = HMODULE;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { FreeLibrary(value); }
};
using UniqueModule = Unique<ModuleTraits>;

struct DesktopTraits {
  using Value = HDESK;
  static Value Invalid() { return nullptr; }
  static void Close(Value value) { CloseDesktop(value); }
};
using UniqueDesktop = Unique<DesktopTraits>;

}  // namespace driver
