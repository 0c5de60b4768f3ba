#pragma once
// A zero-filled heap block that a registry value is read into.
#include <cstddef>
#include <memory>
#include <string>

class RegistryValueBuffer {
 public:
  RegistryValueBuffer() = default;
  virtual ~RegistryValueBuffer() = default;

  RegistryValueBuffer(const RegistryValueBuffer&) = delete;
  RegistryValueBuffer& operator=(const RegistryValueBuffer&) = delete;

  // Frees the old block, then makes one of `extra` bytes plus, when a text is
  // given, the text and its NUL; all zero but the text. A size of 0 leaves
  // no block.
  void Allocate(const char* text, size_t extra);

  unsigned char* Data() { return m_data.get(); }
  const unsigned char* Data() const { return m_data.get(); }
  size_t Size() const { return m_size; }

  // The first `length` bytes (no more than the block holds) up to the first
  // NUL among them: a value stored with or without its terminating NUL, or
  // with bytes after one, reads the same.
  std::string Text(size_t length) const;

 private:
  std::unique_ptr<unsigned char[]> m_data;
  size_t m_size = 0;
};
