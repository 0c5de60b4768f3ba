#include "settings/registry_value_buffer.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace std::string_literals;

std::string Bytes(const RegistryValueBuffer& buffer) {
  return std::string(reinterpret_cast<const char*>(buffer.Data()), buffer.Size());
}

TEST(RegistryValueBuffer, AllocatesZeroFilledBlocksAndFreesTheOldOne) {
  RegistryValueBuffer buffer;
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Text(10), "");

  buffer.Allocate(nullptr, 4);
  EXPECT_EQ(Bytes(buffer), "\0\0\0\0"s);

  buffer.Allocate("ab", 2);
  EXPECT_EQ(Bytes(buffer), "ab\0\0\0"s);

  buffer.Allocate(nullptr, 0);
  EXPECT_EQ(buffer.Data(), nullptr);
  EXPECT_EQ(buffer.Size(), 0u);
}

TEST(RegistryValueBuffer, TextEndsAtTheFirstNulOrTheLengthRead) {
  const struct {
    std::string data;
    size_t length;
    std::string text;
  } cases[] = {
      {"abc", 3, "abc"},     // stored without its NUL
      {"abc\0"s, 4, "abc"},  // stored with it
      {"ab\0cd"s, 5, "ab"},  // a NUL inside the data ends the text
      {"abcd", 2, "ab"},     // the second read may return less
      {"abc", 100, "abc"},   // never past the block
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    RegistryValueBuffer buffer;
    buffer.Allocate(nullptr, c.data.size());
    std::copy(c.data.begin(), c.data.end(), buffer.Data());
    EXPECT_EQ(buffer.Text(c.length), c.text) << c.data << " / " << c.length;
  }
}

}  // namespace
