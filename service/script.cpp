#include "script.h"

#include "proxy_target.h"

// The first line holds the total; the program counts every line after it as
// a result, so this answer shows two.
const std::string Script::kDefaultSearchBody =
    "2\n"
    "1|http://files.tunevolt.example/demo/morning-light.mp3|3145728|2004-05-01|128|"
    "Morning Light|Demo Sessions|0|\n"
    "2|http://files.tunevolt.example/demo/evening-tide.mp3|4194304|2004-06-12|128|"
    "Evening Tide|Demo Sessions|0|\n";

const std::string Script::kDefaultVersion = "100";

std::string Script::search_body() const {
  std::lock_guard lock(mutex_);
  return search_body_.value_or(kDefaultSearchBody);
}

void Script::set_search_body(std::string body) {
  std::lock_guard lock(mutex_);
  search_body_ = std::move(body);
}

std::optional<std::string> Script::scripted_search_body() const {
  std::lock_guard lock(mutex_);
  return search_body_;
}

std::string Script::version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void Script::set_version(std::string text) {
  std::lock_guard lock(mutex_);
  version_ = std::move(text);
}

void Script::set_fault(std::string_view host, std::string path, Fault fault) {
  auto key = std::make_pair(normalize_authority(host), std::move(path));
  std::lock_guard lock(mutex_);
  faults_.insert_or_assign(std::move(key), fault);
}

std::optional<Fault> Script::fault_for(const std::string& authority,
                                       const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = faults_.find({authority, path});
  if (found == faults_.end()) return std::nullopt;
  return found->second;
}

void Script::set_file(std::string_view host, std::string path, std::string bytes) {
  auto key = std::make_pair(normalize_authority(host), std::move(path));
  auto file = std::make_shared<const std::string>(std::move(bytes));
  std::lock_guard lock(mutex_);
  files_.insert_or_assign(std::move(key), std::move(file));
}

std::shared_ptr<const std::string> Script::file_for(const std::string& authority,
                                                    const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = files_.find({authority, path});
  return found == files_.end() ? nullptr : found->second;
}

void Script::reset() {
  std::lock_guard lock(mutex_);
  search_body_.reset();
  version_ = kDefaultVersion;
  faults_.clear();
  files_.clear();
}
