#include "raw_http.h"
#include "service_process.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include <sys/wait.h>

namespace {

const std::string kSearchHost = "search.tunevolt.example";
const std::string kHomeHost = "www.tunevolt.example";

class ServiceTest : public testing::Test {
 protected:
  explicit ServiceTest(std::vector<std::string> args = {"--control"}) : service_(args) {}

  // Talks to the service as to a proxy: httplib then writes the request
  // line in absolute form with ":80", as Wine's WinInet does.
  httplib::Result proxied_get(const std::string& host, const std::string& path_and_query,
                              const httplib::Headers& headers = {}) {
    httplib::Client client(host, 80);
    client.set_proxy("127.0.0.1", service_.port());
    return client.Get(path_and_query.c_str(), headers);
  }

  httplib::Client control() { return httplib::Client("127.0.0.1", service_.port()); }

  void post_ok(const std::string& path, const std::string& body = {}) {
    const auto result = control().Post(path.c_str(), body, "application/octet-stream");
    ASSERT_TRUE(result) << path;
    ASSERT_EQ(result->status, 200) << path << ": " << result->body;
  }

  std::string log_text() {
    const auto result = control().Get("/control/log");
    EXPECT_TRUE(result);
    return result ? result->body : std::string();
  }

  ServiceProcess service_;
};

TEST_F(ServiceTest, SearchAnswersTheScriptedBodyByteForByteUntilReset) {
  const auto fresh = proxied_get(kSearchHost, "/mp3/mp3.cgi?id=1&q=a%20b");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
  EXPECT_EQ(fresh->get_header_value("Content-Type"), "text/plain");
  std::istringstream lines(fresh->body);
  std::string line;
  std::getline(lines, line);  // the total
  int results = 0;
  while (std::getline(lines, line)) {
    ++results;
    EXPECT_EQ(line.find("|http://"), line.find('|')) << line;
    EXPECT_EQ(line.back(), '|') << line;
  }
  EXPECT_EQ(results, 2);

  const char raw[] = "7\r\n1|http://f.example/a.mp3|1|2004-01-02|x|T\0t|A|x|\r\n\n";
  const std::string scripted(raw, sizeof raw - 1);
  post_ok("/control/search-body", scripted);
  for (int i = 0; i < 2; ++i) {
    const auto result = proxied_get(kSearchHost, "/mp3/mp3.cgi?id=1&q=x");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, scripted);
  }

  post_ok("/control/reset");
  const auto after_reset = proxied_get(kSearchHost, "/mp3/mp3.cgi?q=x");
  ASSERT_TRUE(after_reset);
  EXPECT_EQ(after_reset->body, fresh->body);
}

TEST_F(ServiceTest, VersionFileIsScriptable) {
  const auto fresh = proxied_get(kHomeHost, "/VERSION");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
  EXPECT_EQ(fresh->body, "100");

  post_ok("/control/version", "205\r\n");
  const auto scripted = proxied_get(kHomeHost, "/VERSION");
  ASSERT_TRUE(scripted);
  EXPECT_EQ(scripted->body, "205\r\n");

  post_ok("/control/reset");
  EXPECT_EQ(proxied_get(kHomeHost, "/VERSION")->body, "100");
}

TEST_F(ServiceTest, LogsProxiedRequestsExactlyAndControlRequestsNot) {
  post_ok("/control/version", "101");
  proxied_get(kSearchHost, "/mp3/mp3.cgi?id=123456789&q=two%20words",
              {{"User-Agent", "Tunevolt/1.0 (test)"}});
  raw_exchange(service_.port(),
               "GET HTTP://WWW.TUNEVOLT.EXAMPLE/VERSION HTTP/1.1\r\nHost: x\r\n"
               "User-Agent: Raw\tAgent\r\nConnection: close\r\n\r\n");
  proxied_get("elsewhere.example", "/x", {{"User-Agent", "U"}});

  EXPECT_EQ(log_text(),
            "GET\thttp://search.tunevolt.example:80/mp3/mp3.cgi?id=123456789&q=two%20words\t"
            "http://search.tunevolt.example/mp3/mp3.cgi?id=123456789&q=two%20words\t"
            "Tunevolt/1.0 (test)\n"
            "GET\tHTTP://WWW.TUNEVOLT.EXAMPLE/VERSION\thttp://www.tunevolt.example/VERSION\t"
            "Raw\tAgent\n"
            "GET\thttp://elsewhere.example:80/x\thttp://elsewhere.example/x\tU\n");

  post_ok("/control/reset");
  EXPECT_EQ(log_text(), "");
}

TEST(ServiceLogFile, AppendsTheSameLinesToTheFile) {
  TempDir dir;
  const auto log_path = dir.path() / "requests.log";
  {
    ServiceProcess service({"--log", log_path.string()});
    httplib::Client client(kHomeHost, 80);
    client.set_proxy("127.0.0.1", service.port());
    ASSERT_TRUE(client.Get("/VERSION", {{"User-Agent", "A"}}));
  }
  std::ifstream in(log_path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(
      text.str(),
      "GET\thttp://www.tunevolt.example:80/VERSION\thttp://www.tunevolt.example/VERSION\tA\n");
}

TEST_F(ServiceTest, RoutesByHostIgnoringCaseAndTheDefaultPort) {
  const struct {
    const char* target;
    int status;
  } cases[] = {
      {"http://search.tunevolt.example/mp3/mp3.cgi?q=x", 200},
      {"http://SEARCH.Tunevolt.EXAMPLE:80/mp3/mp3.cgi", 200},
      {"http://search.tunevolt.example:8080/mp3/mp3.cgi", 404},
      {"http://search.tunevolt.example/mp3/MP3.cgi", 404},
      {"http://search.tunevolt.example/VERSION", 404},
      {"http://www.tunevolt.example/VERSION", 200},
      {"http://www.tunevolt.example/mp3/mp3.cgi", 404},
      {"http://files.example/song.mp3", 404},
      {"/mp3/mp3.cgi", 404},
  };
  for (const auto& c : cases)
    EXPECT_EQ(raw_get_status(service_.port(), c.target), c.status) << c.target;
}

TEST_F(ServiceTest, StatusFaultHitsOnlyItsHostAndPathUntilReset) {
  for (const int code : {404, 500}) {
    SCOPED_TRACE(code);
    post_ok(
        "/control/fault?host=SEARCH.tunevolt.example:80&path=%2Fmp3%2Fmp3.cgi&kind=status&code=" +
        std::to_string(code));
    const auto faulted = proxied_get(kSearchHost, "/mp3/mp3.cgi?id=1&q=x");
    ASSERT_TRUE(faulted);
    EXPECT_EQ(faulted->status, code);
    EXPECT_FALSE(faulted->body.empty());
    EXPECT_EQ(proxied_get(kHomeHost, "/VERSION")->status, 200);

    post_ok("/control/reset");
    EXPECT_EQ(proxied_get(kSearchHost, "/mp3/mp3.cgi?id=1&q=x")->status, 200);
  }
}

TEST_F(ServiceTest, DropFaultClosesTheConnectionWithoutAnAnswer) {
  post_ok("/control/fault?host=" + kSearchHost + "&path=/mp3/mp3.cgi&kind=drop");

  EXPECT_EQ(raw_exchange(service_.port(),
                         "GET http://search.tunevolt.example/mp3/mp3.cgi?q=x HTTP/1.1\r\n"
                         "Host: x\r\n\r\n"),
            "");
  const auto through_client = proxied_get(kSearchHost, "/mp3/mp3.cgi?q=x");
  EXPECT_FALSE(through_client);

  // The dropped requests still reached the log, and the service goes on.
  std::istringstream log(log_text());
  std::string line;
  int lines = 0;
  while (std::getline(log, line)) ++lines;
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(proxied_get(kHomeHost, "/VERSION")->status, 200);
}

TEST_F(ServiceTest, RefusesFaultsItCannotApply) {
  for (const char* query :
       {"host=h&path=/p", "host=h&path=/p&kind=status", "host=h&path=/p&kind=status&code=5000",
        "host=h&path=/p&kind=slow", "path=/p&kind=drop", "host=h&kind=drop"}) {
    const auto result = control().Post((std::string("/control/fault?") + query).c_str());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 400) << query;
  }
}

class ServiceWithoutControlTest : public ServiceTest {
 protected:
  ServiceWithoutControlTest() : ServiceTest({}) {}
};

TEST_F(ServiceWithoutControlTest, CannotBeScripted) {
  for (const char* path : {"/control/reset", "/control/search-body", "/control/version",
                           "/control/fault?host=h&path=/VERSION&kind=drop"}) {
    const auto result = control().Post(path, "999", "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404) << path;
  }
  EXPECT_EQ(control().Get("/control/log")->status, 404);

  const auto version = proxied_get(kHomeHost, "/VERSION");
  ASSERT_TRUE(version);
  EXPECT_EQ(version->body, "100");
}

TEST(ServiceSignals, EndsCleanlyOnTermAndInt) {
  for (const int signal : {SIGTERM, SIGINT}) {
    ServiceProcess service({"--control"});
    const int status = service.stop(signal);
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
  }
}

}  // namespace
