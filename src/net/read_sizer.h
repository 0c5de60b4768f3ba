#pragma once
// How much to ask for in the next read of a body. A read call costs about
// the same whatever its size (about 250 microseconds under Wine), so small
// reads cap a fast link; but a read only returns once its buffer is full,
// so large reads on a slow link leave the window without news for seconds.
// The size follows the link: it doubles after a full read that came quickly
// and halves after one that took long.
#include <chrono>
#include <cstddef>

class ReadSizer {
 public:
  static constexpr std::size_t kMin = 1024;
  static constexpr std::size_t kStart = 4 * 1024;
  static constexpr std::size_t kMax = 64 * 1024;
  static constexpr std::chrono::microseconds kQuick{12'500};
  static constexpr std::chrono::microseconds kSlow{50'000};

  std::size_t Next() const { return m_size; }

  // After a read that asked for `asked` bytes and got `got` in `took`.
  void Took(std::size_t asked, std::size_t got, std::chrono::microseconds took);

 private:
  std::size_t m_size = kStart;
};
