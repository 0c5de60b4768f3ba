/*
 * Picks the client address for logging from the socket peer and X-Forwarded-For, and splits
 * comma-separated address lists into trimmed entries.
 */
#include "client_address.h"

#include <algorithm>

namespace {

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ClientAddress(std::string_view peer, std::string_view forwardedFor,
                          const std::vector<std::string>& trustedProxies) {
  // A peer that is not a trusted proxy is taken as it is, whatever header it sends.
  if (std::find(trustedProxies.begin(), trustedProxies.end(), peer) == trustedProxies.end())
    return std::string(peer);
  const auto comma = forwardedFor.rfind(',');
  const auto last =
      Trimmed(comma == std::string_view::npos ? forwardedFor : forwardedFor.substr(comma + 1));
  return std::string(last.empty() ? peer : last);
}

std::vector<std::string> SplitAddressList(std::string_view text) {
  std::vector<std::string> list;
  while (!text.empty()) {
    const auto comma = text.find(',');
    const auto entry = Trimmed(text.substr(0, comma));
    // Empty entries, as in "a,,b" or a trailing comma, are skipped.
    if (!entry.empty()) list.emplace_back(entry);
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return list;
}
