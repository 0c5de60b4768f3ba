#pragma once
// One owner for every kind of handle: the traits say what "no handle" is and
// how to give one back, so each kind gets release-on-every-exit for free.
#include <utility>

namespace win {

template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle h) : m_handle(h) {}
  ~UniqueHandle() { Reset(); }

  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept : m_handle(other.Release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) Reset(other.Release());
    return *this;
  }

  Handle Get() const { return m_handle; }
  explicit operator bool() const { return m_handle != Traits::Invalid(); }

  Handle Release() { return std::exchange(m_handle, Traits::Invalid()); }

  void Reset(Handle h = Traits::Invalid()) {
    Handle old = std::exchange(m_handle, h);
    if (old != Traits::Invalid()) Traits::Close(old);
  }

 private:
  Handle m_handle = Traits::Invalid();
};

}  // namespace win
