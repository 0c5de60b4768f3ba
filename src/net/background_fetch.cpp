#include "net/background_fetch.h"

#include <exception>

namespace {

// Runs on the worker, where nothing may escape: an answer too large for
// memory is a failure to tell the user of, not the end of the program.
FetchResult FetchAndDigest(const std::string& url, const BackgroundFetch::Digest& digest) {
  try {
    FetchResult result = FetchUrl(url);
    if (digest) digest(result);
    return result;
  } catch (const std::exception&) {
    return {{}, std::string("exception")};
  }
}

}  // namespace

void BackgroundFetch::Start(const std::string& url, HWND window, Digest digest) {
  auto result = std::make_shared<FetchResult>();
  m_result = result;
  if (m_worker.Start([url, result, digest] { *result = FetchAndDigest(url, digest); }, window,
                     WM_FETCH_DONE))
    return;
  *result = FetchAndDigest(url, digest);
  PostMessageA(window, WM_FETCH_DONE, 0, 0);
}

FetchResult BackgroundFetch::Take() {
  m_worker.Finish();
  if (!m_result) return {};
  FetchResult taken = std::move(*m_result);
  m_result.reset();
  return taken;
}
