// A search from the query box to the service and back into the status line,
// with what exactly went over the wire.
#include "driver/app_test.h"
#include "driver/network.h"

#include <wininet.h>

#include <cctype>
#include <optional>
#include <string>

namespace {

using namespace driver;

std::string StatusFor(const std::string& query, int count) {
  return "Search for '" + query + "' Yielded " + std::to_string(count) + " results...";
}

// An answer of `lines` newline-terminated lines: the count line, then rows.
std::string AnswerWithLines(int lines) {
  std::string body = std::to_string(lines - 1) + "\n";
  for (int row = 1; row < lines; ++row) {
    const std::string n = std::to_string(row);
    body += n + "|http://files.tunevolt.example/e2e/track-" + n + ".mp3|" + n +
            "000|2004-05-01|128|Track " + n + "|E2E Album|0|\n";
  }
  return body;
}

class SearchTest : public TunevoltTest {
 protected:
  // The escaped query of a logged search URL, after checking everything
  // before it: the service host, the script and a nine-digit id.
  std::optional<std::string> EscapedQueryOf(const std::string& url) const {
    const std::string prefix = SearchUrlPrefix() + "id=";
    if (url.compare(0, prefix.size(), prefix) != 0) return std::nullopt;
    const size_t id = prefix.size();
    for (size_t i = id; i < id + 9; ++i)
      if (i >= url.size() || !isdigit(static_cast<unsigned char>(url[i]))) return std::nullopt;
    if (url.compare(id + 9, 3, "&q=") != 0) return std::nullopt;
    return url.substr(id + 12);
  }

  // The escaped queries of every search the service has seen.
  std::vector<std::string> LoggedQueries() const {
    std::vector<std::string> queries;
    for (const LogEntry& entry : SearchRequests())
      queries.push_back(EscapedQueryOf(entry.url).value_or("<malformed: " + entry.url + ">"));
    return queries;
  }
};

TEST_F(SearchTest, SearchButtonSendsTheQueryAndReportsTheCount) {
  service_.SetSearchBody(AnswerWithLines(4));

  Search("two words");

  EXPECT_EQ(StatusLine(), StatusFor("two words", 3));
  const auto requests = SearchRequests();
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].userAgent, "2427Q0");
  EXPECT_EQ(EscapedQueryOf(requests[0].url), std::optional<std::string>("two%20words"))
      << requests[0].url;
  EXPECT_TRUE(IsEnabled(SearchControl(IDC_SEARCH_BUTTON)));
  EXPECT_TRUE(IsEnabled(SearchControl(IDC_RESULTS_LIST)));
}

TEST_F(SearchTest, EnterInTheQueryBoxSearchesOnce) {
  service_.SetSearchBody(AnswerWithLines(3));
  TypeQuery("enter key");

  PostKey(QueryEdit(), VK_RETURN);

  ASSERT_TRUE(WaitFor([&] { return StatusLine() == StatusFor("enter key", 2); },
                      "the search started by Enter to report"));
  // A second search, had the key gone on to the dialog, would be queued by now.
  WaitForPostedMessages(QueryEdit());
  EXPECT_EQ(LoggedQueries(), std::vector<std::string>{"enter%20key"});
  EXPECT_TRUE(IsVisible(main_.window));
}

TEST_F(SearchTest, QueryReachesTheServiceEscapedByteForByte) {
  struct Case {
    std::string query;
    std::string escaped;
  };
  const Case cases[] = {
      {"rock&roll=100%", "rock%26roll%3D100%25"},
      {"#1 hit?", "%231%20hit%3F"},
      {"a+b/c;d", "a%2Bb%2Fc%3Bd"},
      {"AZaz09-._~", "AZaz09-._~"},
      // The driver types in its own code page; the program sends UTF-8.
      {"caf\xE9 \"x\"", "caf%C3%A9%20%22x%22"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    service_.Reset();

    Search(c.query);

    EXPECT_EQ(LoggedQueries(), std::vector<std::string>{c.escaped});
    // The service's default answer; only the query text matters here.
    EXPECT_EQ(StatusLine().substr(0, c.query.size() + 13), "Search for '" + c.query + "'");
  }
}

TEST_F(SearchTest, StatusCountsTheAnswersNewlineTerminatedLines) {
  struct Case {
    const char* name;
    std::string body;
    int count;
  };
  const Case cases[] = {
      {"empty", "", 0},
      {"no newline at all", "1|http://files.tunevolt.example/x.mp3|1|2004-05-01|", 0},
      {"count line only", "0\n", 0},
      {"CR LF line ends", "2\r\nA\r\nB\r\n", 2},
      {"last line cut short", AnswerWithLines(3) + "3|http://files.tunevolt.example/cut", 2},
      {"several kilobytes", AnswerWithLines(300), 299},
  };
  int round = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    service_.SetSearchBody(c.body);
    const std::string query = "count " + std::to_string(++round);

    Search(query);

    EXPECT_EQ(StatusLine(), StatusFor(query, c.count));
  }
}

TEST_F(SearchTest, FailedSearchShowsOneBoxThenEnablesItsControlsAgain) {
  enum class Failure { NotFound, Dropped, Unreachable };
  struct Case {
    const char* query;
    Failure failure;
    std::string box;  // empty: any text of the platform's
  };
  const Case cases[] = {
      {"failure 404", Failure::NotFound, "http status error"},
      {"failure unreachable", Failure::Unreachable,
       InternetErrorText(ERROR_INTERNET_CANNOT_CONNECT)},
      // Wine takes a connection closed before any answer for status 0.
      {"failure dropped", Failure::Dropped, ""},
  };
  HWND button = SearchControl(IDC_SEARCH_BUTTON);
  HWND list = SearchControl(IDC_RESULTS_LIST);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    service_.Reset();
    std::optional<RefusingPort> deadProxy;
    std::optional<ScopedProxyServer> proxy;
    switch (c.failure) {
      case Failure::NotFound:
        service_.FailWithStatus(ServiceHost(), kSearchPath, 404);
        break;
      case Failure::Dropped:
        service_.DropConnections(ServiceHost(), kSearchPath);
        break;
      case Failure::Unreachable:
        deadProxy.emplace();
        proxy.emplace("127.0.0.1:" + std::to_string(deadProxy->Port()));
        break;
    }

    StartSearch(c.query);
    const MessageBoxInfo box = WaitForMessageBox(App().Id());
    // The box is shown from inside the search, which waits for it.
    EXPECT_FALSE(IsEnabled(button));
    EXPECT_FALSE(IsEnabled(list));
    DismissMessageBox(box.window);

    EXPECT_EQ(box.caption, "tunevolt");
    if (c.box.empty()) {
      EXPECT_FALSE(box.text.empty());
    } else {
      EXPECT_EQ(box.text, c.box);
    }
    ASSERT_TRUE(WaitFor([&] { return StatusLine() == StatusFor(c.query, 0); },
                        "the failed search to finish"));
    EXPECT_TRUE(IsEnabled(button));
    EXPECT_TRUE(IsEnabled(list));
    EXPECT_EQ(ListViewRowCount(list), 0);
    EXPECT_TRUE(OpenMessageBoxes(App().Id()).empty()) << "a second box after the first";
  }
}

}  // namespace
