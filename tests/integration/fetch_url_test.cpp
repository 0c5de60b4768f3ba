// FetchUrlText against the stand-in service, through the prefix's system
// proxy as the program uses it.
#include "net/fetch_url.h"

#include "driver/environment.h"
#include "driver/message_boxes.h"
#include "driver/network.h"
#include "driver/service_control.h"
#include "driver/service_urls.h"

#include <gtest/gtest.h>
#include <wininet.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using driver::LogEntry;
using driver::MessageBoxInfo;
using driver::ServiceControl;

struct Fetched {
  std::string text;
  std::vector<std::string> boxes;  // texts of the boxes shown, in order
};

Fetched FetchDismissingBoxes(const std::string& url) {
  Fetched fetched;
  for (const MessageBoxInfo& box :
       driver::RunDismissingMessageBoxes([&] { fetched.text = FetchUrlText(url); }))
    fetched.boxes.push_back(box.text);
  return fetched;
}

// The search path answers with whatever the test scripted, so it is where
// exact bodies and faults are tried.
std::string SearchUrl(const std::string& query) {
  return driver::SearchUrlPrefix() + "id=123456789&q=" + query;
}

std::vector<LogEntry> RequestsWithTargetContaining(const ServiceControl& service,
                                                   const std::string& part) {
  std::vector<LogEntry> found;
  for (LogEntry& entry : service.Log())
    if (entry.rawTarget.find(part) != std::string::npos) found.push_back(std::move(entry));
  return found;
}

class FetchUrlTest : public testing::Test {
 protected:
  void SetUp() override { service_.Reset(); }

  ServiceControl service_;
};

TEST_F(FetchUrlTest, ReturnsTheWholeBodyByteForByteAndSendsItsUserAgent) {
  // Several reads' worth, with the bytes that text handling tends to lose.
  std::string body;
  for (int line = 0; body.size() < 6000; ++line)
    body += std::to_string(line) + "|http://files.example/" + std::to_string(line) + ".mp3|\r\n";
  body.insert(700, 1, '\0');
  body.insert(2500, "\r\r\n\n");
  body += '\0';
  service_.SetSearchBody(body);

  const std::string url = SearchUrl("byte-exact");
  const Fetched fetched = FetchDismissingBoxes(url);

  EXPECT_TRUE(fetched.boxes.empty()) << fetched.boxes.front();
  ASSERT_EQ(fetched.text.size(), body.size());
  EXPECT_TRUE(fetched.text == body) << "the body differs from what the service sent";

  const auto requests = RequestsWithTargetContaining(service_, "q=byte-exact");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].url, url);
  EXPECT_EQ(requests[0].userAgent, "2427Q0");
}

TEST_F(FetchUrlTest, FailuresShowOneBoxAndGiveEmptyText) {
  struct Case {
    const char* name;
    std::function<void(ServiceControl&)> arrange;
    std::string url;
    const char* box;
    size_t requests;
  };
  const std::string host = driver::ServiceHost();
  const Case cases[] = {
      {"status 404", [&](ServiceControl& s) { s.FailWithStatus(host, "/mp3/mp3.cgi", 404); },
       SearchUrl("status-404"), "http status error", 1},
      {"status 500", [&](ServiceControl& s) { s.FailWithStatus(host, "/mp3/mp3.cgi", 500); },
       SearchUrl("status-500"), "http status error", 1},
      // Nothing but http(s) is fetched: no request may leave.
      {"ftp scheme", [](ServiceControl&) {}, "ftp://" + host + "/mp3/mp3.cgi?q=ftp-scheme",
       "ERROR: Badly formed URL", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service_.Reset();
    c.arrange(service_);

    const Fetched fetched = FetchDismissingBoxes(c.url);

    EXPECT_EQ(fetched.text, "");
    EXPECT_EQ(fetched.boxes, std::vector<std::string>{c.box});
    const std::string query = c.url.substr(c.url.find("q="));
    EXPECT_EQ(RequestsWithTargetContaining(service_, query).size(), c.requests);
  }
}

TEST_F(FetchUrlTest, UnreachableNetworkShowsThePlatformsErrorText) {
  const driver::RefusingPort deadProxy;
  const std::string url = SearchUrl("unreachable");
  Fetched fetched;
  {
    const driver::ScopedProxyServer proxy("127.0.0.1:" + std::to_string(deadProxy.Port()));
    fetched = FetchDismissingBoxes(url);
  }

  EXPECT_EQ(fetched.text, "");
  EXPECT_EQ(fetched.boxes,
            std::vector<std::string>{driver::InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT)});
  EXPECT_TRUE(RequestsWithTargetContaining(service_, "q=unreachable").empty());
}

TEST_F(FetchUrlTest, ConnectionDroppedBeforeAnswerShowsOneBox) {
  // Wine's WinInet takes a connection closed before any answer for an answer
  // with status 0, where Windows fails the request; either way the user gets
  // exactly one box and the caller nothing.
  service_.DropConnections(driver::ServiceHost(), "/mp3/mp3.cgi");

  const Fetched fetched = FetchDismissingBoxes(SearchUrl("dropped"));

  EXPECT_EQ(fetched.text, "");
  ASSERT_EQ(fetched.boxes.size(), 1u);
  EXPECT_FALSE(fetched.boxes[0].empty());
  EXPECT_EQ(RequestsWithTargetContaining(service_, "q=dropped").size(), 1u);
}

TEST_F(FetchUrlTest, RequestsThePortTheUrlNames) {
  const std::string url = "http://" + driver::ServiceHost() + ":8080/mp3/mp3.cgi?q=port-8080";

  // The service has nothing on that port's origin; only the request matters.
  FetchDismissingBoxes(url);

  const auto requests = RequestsWithTargetContaining(service_, "q=port-8080");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].rawTarget, url);
}

}  // namespace

namespace {

// Large answers would fill the disk, and each is asked for only once.
TEST_F(FetchUrlTest, AnswersAreNotKeptInTheSystemsInternetCache) {
  service_.SetSearchBody(std::string(200'000, 'x') + "\n");
  const std::string url = SearchUrl("not-cached");
  // The prefix outlives test runs: only what this run keeps counts.
  DeleteUrlCacheEntryA(url.c_str());

  const Fetched fetched = FetchDismissingBoxes(url);
  ASSERT_TRUE(fetched.boxes.empty()) << fetched.boxes.front();
  ASSERT_EQ(fetched.text.size(), 200'001u);

  DWORD size = 0;
  EXPECT_FALSE(GetUrlCacheEntryInfoA(url.c_str(), nullptr, &size));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

}  // namespace
