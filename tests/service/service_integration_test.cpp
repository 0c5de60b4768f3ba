/*
 * End-to-end tests of the service running as a child process. Requests go through it as a proxy,
 * either via httplib or as raw bytes. Its control endpoints script the search body, the VERSION
 * file and faults, read the request log, and reset all of it. ServiceTest starts a service with
 * --control for each test; ServiceWithoutControlTest starts one without it and checks that the
 * endpoints are absent. The cases cover routing by host and path, exact log lines, status and drop
 * faults, argument checks, and a clean exit on signals.
 */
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

// The search and home hosts the service answers for; the routing cases show other hosts getting
// 404.
const std::string kSearchHost = "search.tunevolt.example";
const std::string kHomeHost = "www.tunevolt.example";

class ServiceTest : public testing::Test {
 protected:
  // Each test gets its own service process, and the control endpoints exist only when --control is
  // passed.
  explicit ServiceTest(std::vector<std::string> args = {"--control"}) : m_service(args) {}

  // Talks to the service as to a proxy: httplib then writes the request
  // line in absolute form with ":80", as Wine's WinInet does.
  httplib::Result ProxiedGet(const std::string& host, const std::string& pathAndQuery,
                             const httplib::Headers& headers = {}) {
    // The client aims at port 80 of the host but connects to the service as its proxy, so the
    // request line carries the full URL.
    httplib::Client client(host, 80);
    client.set_proxy("127.0.0.1", m_service.Port());
    return client.Get(pathAndQuery.c_str(), headers);
  }

  // Requests to the service itself, in origin form, reach the control endpoints.
  httplib::Client Control() { return httplib::Client("127.0.0.1", m_service.Port()); }

  void PostOk(const std::string& path, const std::string& body = {}) {
    // ASSERT inside a helper returns only from the helper, not from the test, though the failure
    // is still recorded.
    const auto result = Control().Post(path.c_str(), body, "application/octet-stream");
    ASSERT_TRUE(result) << path;
    ASSERT_EQ(result->status, 200) << path << ": " << result->body;
  }

  std::string LogText() {
    const auto result = Control().Get("/control/log");
    EXPECT_TRUE(result);
    return result ? result->body : std::string();
  }

  ServiceProcess m_service;
};

TEST_F(ServiceTest, SearchAnswersTheScriptedBodyByteForByteUntilReset) {
  const auto fresh = ProxiedGet(kSearchHost, "/mp3/mp3.cgi?id=1&q=a%20b");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
  EXPECT_EQ(fresh->get_header_value("Content-Type"), "text/plain");
  std::istringstream lines(fresh->body);
  std::string line;
  // After the total, each line must be a result whose first field is followed by an http URL and
  // that ends with '|'.
  std::getline(lines, line);  // the total
  int results = 0;
  while (std::getline(lines, line)) {
    ++results;
    EXPECT_EQ(line.find("|http://"), line.find('|')) << line;
    EXPECT_EQ(line.back(), '|') << line;
  }
  EXPECT_EQ(results, 2);

  // A scripted body containing CRLF, a bare LF and an embedded NUL must come back unchanged.
  // Subtracting one from sizeof keeps the embedded NUL but drops the array's terminator.
  const char raw[] = "7\r\n1|http://f.example/a.mp3|1|2004-01-02|x|T\0t|A|x|\r\n\n";
  const std::string scripted(raw, sizeof raw - 1);
  PostOk("/control/search-body", scripted);
  // Asked twice, to show the scripted body is not used up by the first answer.
  for (int i = 0; i < 2; ++i) {
    const auto result = ProxiedGet(kSearchHost, "/mp3/mp3.cgi?id=1&q=x");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 200);
    EXPECT_EQ(result->body, scripted);
  }

  PostOk("/control/reset");
  const auto afterReset = ProxiedGet(kSearchHost, "/mp3/mp3.cgi?q=x");
  ASSERT_TRUE(afterReset);
  // After reset, the search answers exactly as it did before any scripting.
  EXPECT_EQ(afterReset->body, fresh->body);
}

TEST_F(ServiceTest, VersionFileIsScriptable) {
  const auto fresh = ProxiedGet(kHomeHost, "/VERSION");
  ASSERT_TRUE(fresh);
  EXPECT_EQ(fresh->status, 200);
  EXPECT_EQ(fresh->body, "100");

  // The scripted VERSION keeps its trailing CRLF, so nothing trims the body.
  PostOk("/control/version", "205\r\n");
  const auto scripted = ProxiedGet(kHomeHost, "/VERSION");
  ASSERT_TRUE(scripted);
  EXPECT_EQ(scripted->body, "205\r\n");

  PostOk("/control/reset");
  EXPECT_EQ(ProxiedGet(kHomeHost, "/VERSION")->body, "100");
}

TEST_F(ServiceTest, LogsProxiedRequestsExactlyAndControlRequestsNot) {
  PostOk("/control/version", "101");
  ProxiedGet(kSearchHost, "/mp3/mp3.cgi?id=123456789&q=two%20words",
             {{"User-Agent", "Tunevolt/1.0 (test)"}});
  // A raw request with an upper-case scheme and host, no port, and a tab inside the User-Agent.
  RawExchange(m_service.Port(),
              "GET HTTP://WWW.TUNEVOLT.EXAMPLE/VERSION HTTP/1.1\r\nHost: x\r\n"
              "User-Agent: Raw\tAgent\r\nConnection: close\r\n\r\n");
  // A host the service does not serve is still logged.
  ProxiedGet("elsewhere.example", "/x", {{"User-Agent", "U"}});

  // The second field is the target as sent and the third its normalized form. The tab in the agent
  // shows up as a space, keeping each line at six fields, and the control POST is absent.
  EXPECT_EQ(LogText(),
            "GET\thttp://search.tunevolt.example:80/mp3/mp3.cgi?id=123456789&q=two%20words\t"
            "http://search.tunevolt.example/mp3/mp3.cgi?id=123456789&q=two%20words\t"
            "Tunevolt/1.0 (test)\t\t\n"
            "GET\tHTTP://WWW.TUNEVOLT.EXAMPLE/VERSION\thttp://www.tunevolt.example/VERSION\t"
            "Raw Agent\t\t\n"
            "GET\thttp://elsewhere.example:80/x\thttp://elsewhere.example/x\tU\t\t\n");

  PostOk("/control/reset");
  EXPECT_EQ(LogText(), "");
}

TEST(ServiceLogFile, AppendsTheSameLinesToTheFile) {
  TempDir dir;
  const auto logPath = dir.Path() / "requests.log";
  {
    // The block ends the ServiceProcess before the log file is read.
    ServiceProcess service({"--log", logPath.string()});
    httplib::Client client(kHomeHost, 80);
    client.set_proxy("127.0.0.1", service.Port());
    ASSERT_TRUE(client.Get("/VERSION", {{"User-Agent", "A"}}));
  }
  std::ifstream in(logPath, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  EXPECT_EQ(
      text.str(),
      "GET\thttp://www.tunevolt.example:80/VERSION\thttp://www.tunevolt.example/VERSION\tA\t\t\n");
}

TEST_F(ServiceTest, RoutesByHostIgnoringCaseAndTheDefaultPort) {
  // Hosts match regardless of case and with port 80 dropped, but another port counts as a
  // different host. Paths match case-sensitively, each path answers only on its own host, and an
  // origin-form target is not proxied.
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
    EXPECT_EQ(RawGetStatus(m_service.Port(), c.target), c.status) << c.target;
}

TEST_F(ServiceTest, StatusFaultHitsOnlyItsHostAndPathUntilReset) {
  for (const int code : {404, 500}) {
    SCOPED_TRACE(code);
    // The host is given in mixed case with :80 and the path is percent-encoded, yet the fault must
    // still hit requests for the plain host and path.
    PostOk(
        "/control/fault?host=SEARCH.tunevolt.example:80&path=%2Fmp3%2Fmp3.cgi&kind=status&code=" +
        std::to_string(code));
    const auto faulted = ProxiedGet(kSearchHost, "/mp3/mp3.cgi?id=1&q=x");
    ASSERT_TRUE(faulted);
    EXPECT_EQ(faulted->status, code);
    EXPECT_FALSE(faulted->body.empty());
    // Other hosts are unaffected by the fault.
    EXPECT_EQ(ProxiedGet(kHomeHost, "/VERSION")->status, 200);

    PostOk("/control/reset");
    EXPECT_EQ(ProxiedGet(kSearchHost, "/mp3/mp3.cgi?id=1&q=x")->status, 200);
  }
}

TEST_F(ServiceTest, DropFaultClosesTheConnectionWithoutAnAnswer) {
  PostOk("/control/fault?host=" + kSearchHost + "&path=/mp3/mp3.cgi&kind=drop");

  // A dropped request gets no bytes at all, not even a status line.
  EXPECT_EQ(RawExchange(m_service.Port(),
                        "GET http://search.tunevolt.example/mp3/mp3.cgi?q=x HTTP/1.1\r\n"
                        "Host: x\r\n\r\n"),
            "");
  const auto throughClient = ProxiedGet(kSearchHost, "/mp3/mp3.cgi?q=x");
  EXPECT_FALSE(throughClient);

  // The dropped requests still reached the log, and the service goes on.
  std::istringstream log(LogText());
  std::string line;
  int lines = 0;
  while (std::getline(log, line)) ++lines;
  // Both the raw request and the httplib request were logged, because the fault drops only the
  // answer.
  EXPECT_EQ(lines, 2);
  EXPECT_EQ(ProxiedGet(kHomeHost, "/VERSION")->status, 200);
}

TEST_F(ServiceTest, RefusesFaultsItCannotApply) {
  // Each query lacks a kind, a code, a valid code, a known kind, a host or a path, and must get
  // 400.
  for (const char* query :
       {"host=h&path=/p", "host=h&path=/p&kind=status", "host=h&path=/p&kind=status&code=5000",
        "host=h&path=/p&kind=slow", "path=/p&kind=drop", "host=h&kind=drop"}) {
    const auto result = Control().Post((std::string("/control/fault?") + query).c_str());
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
    // Without --control, every control path answers 404 whatever the method.
    const auto result = Control().Post(path, "999", "text/plain");
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404) << path;
  }
  EXPECT_EQ(Control().Get("/control/log")->status, 404);

  const auto version = ProxiedGet(kHomeHost, "/VERSION");
  ASSERT_TRUE(version);
  // Scripting was refused, so VERSION still has its default.
  EXPECT_EQ(version->body, "100");
}

TEST(ServiceSignals, EndsCleanlyOnTermAndInt) {
  for (const int signal : {SIGTERM, SIGINT}) {
    ServiceProcess service({"--control"});
    // The result is a wait status, checked as a normal exit with code 0 for both signals.
    const int status = service.Stop(signal);
    EXPECT_TRUE(WIFEXITED(status)) << signal;
    EXPECT_EQ(WEXITSTATUS(status), 0) << signal;
  }
}

}  // namespace
