/*
 * Tests FormatLogLine and RequestLog. A line is the method, the raw target, the normalized URL and
 * three header values joined by tabs, with empty fields left for headers not sent. A file-backed
 * log appends to whatever the file already held, and Clear empties only the in-memory text.
 */
#include "request_log.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(RequestLog, FormatsOneTabSeparatedLine) {
  EXPECT_EQ(
      FormatLogLine("GET", "http://h:80/p?q=a%20b", "http://h/p?q=a%20b", "Agent/1.0 (x)",
                    "bytes=100-", "\"s1-300\""),
      "GET\thttp://h:80/p?q=a%20b\thttp://h/p?q=a%20b\tAgent/1.0 (x)\tbytes=100-\t\"s1-300\"\n");
  // Headers not sent still leave every field.
  EXPECT_EQ(FormatLogLine("POST", "http://h/", "http://h/", "", "", ""),
            "POST\thttp://h/\thttp://h/\t\t\t\n");
  EXPECT_EQ(
      FormatLogLine("GET", "http://h/", "http://h/", "A", "", "Sun, 06 Nov 1994 08:49:37 GMT"),
      "GET\thttp://h/\thttp://h/\tA\t\tSun, 06 Nov 1994 08:49:37 GMT\n");
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(RequestLog, FileKeepsHistoryThatClearForgetsInMemory) {
  const auto path = std::filesystem::path(testing::TempDir()) / "request_log_test.log";
  {
    std::ofstream earlier(path, std::ios::binary | std::ios::trunc);
    earlier << "from an earlier run\n";
  }
  // The file keeps the earlier run's line and every line appended here, while Text shows only what
  // came after Clear.
  RequestLog log(path.string(), true);
  log.Append("one\n");
  log.Clear();
  log.Append("two\n");
  EXPECT_EQ(log.Text(), "two\n");
  EXPECT_EQ(ReadFile(path), "from an earlier run\none\ntwo\n");
  std::filesystem::remove(path);
}

TEST(RequestLog, UnopenableFileIsAnError) {
  // A log file that cannot be opened throws at construction.
  EXPECT_THROW(RequestLog("/nonexistent-dir/x.log", true), std::runtime_error);
}

}  // namespace
