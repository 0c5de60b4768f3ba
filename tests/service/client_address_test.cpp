#include "client_address.h"

#include <gtest/gtest.h>

namespace {

TEST(ClientAddress, BelievesTheLastForwardedEntryOnlyFromATrustedProxy) {
  const std::vector<std::string> trusted{"127.0.0.1", "10.0.0.2"};
  const struct {
    const char* peer;
    const char* forwardedFor;
    const char* client;
  } cases[] = {
      {"127.0.0.1", "203.0.113.7", "203.0.113.7"},
      {"10.0.0.2", "203.0.113.7", "203.0.113.7"},
      // What the client wrote itself comes first; nginx appends the peer.
      {"127.0.0.1", "1.2.3.4, 203.0.113.7", "203.0.113.7"},
      {"127.0.0.1", "1.2.3.4,203.0.113.7 ", "203.0.113.7"},
      {"127.0.0.1", "", "127.0.0.1"},
      {"127.0.0.1", "203.0.113.7, ", "127.0.0.1"},
      // Anyone else may write the header; it changes nothing.
      {"198.51.100.9", "203.0.113.7", "198.51.100.9"},
      {"198.51.100.9", "", "198.51.100.9"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ClientAddress(c.peer, c.forwardedFor, trusted), c.client)
        << c.peer << " / " << c.forwardedFor;
  EXPECT_EQ(ClientAddress("127.0.0.1", "203.0.113.7", {}), "127.0.0.1");
}

TEST(ClientAddress, SplitsAListOfAddresses) {
  EXPECT_EQ(SplitAddressList("10.0.0.1, 10.0.0.2,,::1 "),
            (std::vector<std::string>{"10.0.0.1", "10.0.0.2", "::1"}));
  EXPECT_EQ(SplitAddressList(""), std::vector<std::string>{});
}

}  // namespace
