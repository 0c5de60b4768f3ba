#pragma once

#include <string>
#include <string_view>
#include <vector>

// The address a request came from. Behind a load balancer every request
// comes from the balancer, which names the client in X-Forwarded-For; that
// header is believed only from the addresses in trustedProxies, and only
// its last entry (the one the balancer added: the ones before it are
// whatever the client sent). peer otherwise, and when the entry is empty.
std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// "10.0.0.5, 10.0.0.6" as a list; blanks around entries are dropped.
std::vector<std::string> SplitAddressList(std::string_view text);
