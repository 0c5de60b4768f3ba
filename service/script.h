#pragma once

#include "fault.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

// What tests have told the service to answer. Handlers run on httplib's
// thread pool, so every access goes through the mutex.
class Script {
 public:
  static const std::string kDefaultSearchBody;
  static const std::string kDefaultVersion;

  std::string search_body() const;
  void set_search_body(std::string body);
  // Only what a test set: a library answers searches when nothing is.
  std::optional<std::string> scripted_search_body() const;

  std::string version() const;
  void set_version(std::string text);

  // The host may carry a ":80" port and any letter case; path is the path
  // as it appears on the wire, without the query.
  void set_fault(std::string_view host, std::string path, Fault fault);
  std::optional<Fault> fault_for(const std::string& authority, const std::string& path) const;

  // A file a file host serves: the exact bytes, under the host and the
  // path as it appears on the wire, as for faults.
  void set_file(std::string_view host, std::string path, std::string bytes);
  std::shared_ptr<const std::string> file_for(const std::string& authority,
                                              const std::string& path) const;

  void reset();

 private:
  mutable std::mutex mutex_;
  std::optional<std::string> search_body_;
  std::string version_ = kDefaultVersion;
  std::map<std::pair<std::string, std::string>, Fault> faults_;
  std::map<std::pair<std::string, std::string>, std::shared_ptr<const std::string>> files_;
};
