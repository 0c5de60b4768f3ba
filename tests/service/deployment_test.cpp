// The service as deployed beyond one machine, all on loopback: a throwaway
// PostgreSQL cluster, the index command, two serving instances, and nginx
// in front, balancing searches between the instances and serving the
// files itself. The test talks to nginx as the program does to its proxy:
// absolute-form requests ("GET http://search.host/mp3/mp3.cgi?..."), which
// nginx routes by the host in them and forwards in origin form with that
// Host; an origin-form request with a Host header, as the program sends
// without a proxy, is checked to get the same answer.
#include "mp3_maker.h"
#include "pg_cluster.h"
#include "pg_handles.h"
#include "raw_http.h"
#include "service_process.h"

#include "search/answer_parser.h"

#include <httplib.h>
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <fstream>
#include <thread>

#include <sys/stat.h>
#include <sys/wait.h>

#ifndef TUNEVOLT_NGINX
#error "the build passes TUNEVOLT_NGINX"
#endif

namespace fs = std::filesystem;

namespace {

const std::string kSearchHost = "search.tunevolt.example";
const std::string kFilesHost = "files.tunevolt.example";
const std::string kFilesUrl = "http://" + kFilesHost + "/";

// The README's configuration, with the folders and ports of this test.
std::string NginxConfig(const fs::path& dir, int port, const fs::path& music,
                        const std::vector<int>& instancePorts) {
  std::string upstream;
  for (const int instancePort : instancePorts)
    upstream +=
        "    server 127.0.0.1:" + std::to_string(instancePort) + " max_fails=1 fail_timeout=30s;\n";
  const auto d = dir.string();
  const auto listen = "127.0.0.1:" + std::to_string(port);
  return "daemon off;\nworker_processes 1;\npid " + d + "/nginx.pid;\nerror_log " + d +
         "/error.log;\nevents { worker_connections 256; }\nhttp {\n"
         "  access_log off;\n"
         "  client_body_temp_path " +
         d + "/body;\n  proxy_temp_path " + d +
         "/proxy;\n"
         "  fastcgi_temp_path " +
         d + "/fastcgi;\n  uwsgi_temp_path " + d +
         "/uwsgi;\n"
         "  scgi_temp_path " +
         d +
         "/scgi;\n"
         "  upstream tunevolt {\n" +
         upstream +
         "  }\n"
         "  server {\n"
         "    listen " +
         listen +
         ";\n"
         "    server_name " +
         kSearchHost +
         ";\n"
         "    location / {\n"
         "      proxy_pass http://tunevolt;\n"
         "      proxy_set_header Host $host;\n"
         "      proxy_set_header X-Forwarded-For $proxy_add_x_forwarded_for;\n"
         "      proxy_next_upstream error timeout http_502 http_503;\n"
         "      proxy_connect_timeout 2s;\n"
         "    }\n"
         "  }\n"
         "  server {\n"
         "    listen " +
         listen +
         ";\n"
         "    server_name " +
         kFilesHost +
         ";\n"
         "    root " +
         music.string() +
         ";\n"
         "    types { audio/mpeg mp3 MP3; }\n"
         "    location ~ /\\. { return 404; }\n"
         "    location ~* \\.mp3$ { try_files $uri =404; }\n"
         "    location / { return 404; }\n"
         "  }\n"
         "}\n";
}

// nginx in the foreground on a free loopback port, stopped by process id.
class NginxProcess {
 public:
  NginxProcess(const fs::path& music, const std::vector<int>& instancePorts)
      : m_port(FreeLoopbackPort()) {
    const auto config = m_dir.Path() / "nginx.conf";
    std::ofstream(config) << NginxConfig(m_dir.Path(), m_port, music, instancePorts);
    m_pid = StartProgram({TUNEVOLT_NGINX, "-p", m_dir.Path().string(), "-e",
                          (m_dir.Path() / "error.log").string(), "-c", config.string()},
                         false, m_dir.Path() / "output.log");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
      httplib::Client probe("127.0.0.1", m_port);
      if (probe.Get("/", {{"Host", kFilesHost}})) return;
      if (waitpid(m_pid, nullptr, WNOHANG) == m_pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    Stop();
    throw std::runtime_error("nginx did not start: " + FileContents(m_dir.Path() / "error.log") +
                             FileContents(m_dir.Path() / "output.log"));
  }
  ~NginxProcess() { Stop(); }

  int Port() const { return m_port; }

 private:
  void Stop() {
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    waitpid(m_pid, nullptr, 0);
    m_pid = -1;
  }

  TempDir m_dir;
  int m_port;
  pid_t m_pid = -1;
};

httplib::Result ProxiedGet(int proxyPort, const std::string& url) {
  const auto pathStart = url.find('/', std::string("http://").size());
  httplib::Client client(url.substr(0, pathStart));
  client.set_proxy("127.0.0.1", proxyPort);
  return client.Get(url.substr(pathStart).c_str());
}

// The body of a 200 answer; a failed request fails the test.
std::string BodyOf(int proxyPort, const std::string& url) {
  const auto answer = ProxiedGet(proxyPort, url);
  EXPECT_TRUE(answer && answer->status == 200) << url;
  return answer ? answer->body : std::string();
}

std::string SearchUrl(const std::string& escapedQuery) {
  return "http://" + kSearchHost + "/mp3/mp3.cgi?id=123456789&q=" + escapedQuery;
}

class DeploymentTest : public testing::Test {
 protected:
  DeploymentTest() {
    // nginx's workers drop root for nobody, who must be able to read the
    // files it serves.
    chmod(m_dir.Path().c_str(), 0755);
    WriteMp3(Music() / "Night Drive/Blue Sky.mp3",
             {"Blue Sky", "Night Drive", "The Examples", 1999});
    WriteMp3(Music() / "Live/Blue Sky (live) #2.mp3", {"Blue Sky", "Live", "The Examples", 2001});
    WriteMp3(Music() / "river_song.mp3", {"Down by the River", "Water", "Ada Lovelace Band", 2003});
    WriteMp3(Music() / "misc/river-sounds.mp3", {"Ambient", "Nature", "Field Recordings"});
    WriteMp3(Music() / "Jazz/Caf\xC3\xA9 Noir.mp3",
             {"Caf\xC3\xA9 Noir", "Paris", "\xC3\x89tienne"});
  }

  fs::path Music() const { return m_dir.Path() / "music"; }

  TempDir m_dir;
};

TEST_F(DeploymentTest, NginxBalancesTwoInstancesOnPostgresAndServesTheFiles) {
  PgCluster cluster;
  const auto database = cluster.NewDatabase();
  const auto indexLog = m_dir.Path() / "index.log";
  RunProgram({TUNEVOLT_SERVICE_EXE, "index", "--library", Music().string(), "--db", database},
             false, indexLog);
  EXPECT_NE(FileContents(indexLog).find("library of 5 tracks"), std::string::npos)
      << FileContents(indexLog);

  const auto serving = [&](const char* log) {
    return std::vector<std::string>{"--db", database, "--files-base-url", kFilesUrl,
                                    // nginx, whose X-Forwarded-For names the client
                                    "--trusted-proxy", "127.0.0.1", "--access-log",
                                    (m_dir.Path() / log).string()};
  };
  auto first = std::make_unique<ServiceProcess>(serving("first.log"));
  ServiceProcess second(serving("second.log"));
  // The reference: the embedded backend over the same folder.
  ServiceProcess reference({"--library", Music().string(), "--db",
                            (m_dir.Path() / "library.sqlite").string(), "--files-base-url",
                            kFilesUrl});
  NginxProcess nginx(Music(), {first->Port(), second.Port()});

  const char* queries[] = {"blue%20sky",      "river",  "riv",     "cafe", "%C9TIENNE",
                           "examples%20live", "sounds", "nothing", ""};
  for (const char* query : queries) {
    SCOPED_TRACE(query);
    const auto expected = ProxiedGet(reference.Port(), SearchUrl(query));
    ASSERT_TRUE(expected);
    ASSERT_EQ(expected->status, 200);
    // Twice, so both instances answer each query.
    for (int round = 0; round < 2; ++round) {
      const auto answer = ProxiedGet(nginx.Port(), SearchUrl(query));
      ASSERT_TRUE(answer);
      EXPECT_EQ(answer->status, 200);
      EXPECT_EQ(answer->body, expected->body);
    }
    httplib::Client direct("127.0.0.1", nginx.Port());
    const auto origin = direct.Get(("/mp3/mp3.cgi?id=123456789&q=" + std::string(query)).c_str(),
                                   {{"Host", kSearchHost}});
    ASSERT_TRUE(origin);
    EXPECT_EQ(origin->body, expected->body);
  }

  for (const char* log : {"first.log", "second.log"})
    EXPECT_NE(FileContents(m_dir.Path() / log).find("/mp3/mp3.cgi?id=123456789&q=river"),
              std::string::npos)
        << log;

  // Every result downloads from nginx, byte for byte; the instances serve
  // no file themselves.
  std::vector<ResultRow> results;
  for (const char* query : {"blue", "river", "noir"})
    for (const auto& row : ParseSearchAnswer(BodyOf(nginx.Port(), SearchUrl(query))).rows)
      results.push_back(row);
  ASSERT_GE(results.size(), 5u);
  for (const auto& row : results) {
    SCOPED_TRACE(row.url);
    ASSERT_EQ(row.url.rfind(kFilesUrl, 0), 0u);
    const auto file = ProxiedGet(nginx.Port(), row.url);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, 200);
    EXPECT_EQ(file->get_header_value("Content-Length"), row.size);
    const auto relative = httplib::detail::decode_url(row.url.substr(kFilesUrl.size()), false);
    EXPECT_EQ(file->body, FileContents(Music() / relative));
    EXPECT_EQ(ProxiedGet(first->Port(), row.url)->status, 404);
  }

  // The limit on feedback counts per client behind nginx, not for all of
  // them at once (each instance keeps its own count).
  const auto feedbackStatus = [&](const char* from) {
    const auto answer =
        RawExchange(nginx.Port(),
                    "GET http://" + kSearchHost +
                        "/mp3/email/feedback.cgi?fb=hi HTTP/1.1\r\nHost: " + kSearchHost +
                        "\r\nConnection: close\r\n\r\n",
                    from);
    return answer.substr(0, answer.find("\r\n"));
  };
  int accepted = 0;
  while (accepted < 40 && feedbackStatus("127.0.0.2") == "HTTP/1.1 200 OK") ++accepted;
  EXPECT_GE(accepted, 10);
  EXPECT_LT(accepted, 40);
  EXPECT_EQ(feedbackStatus("127.0.0.3"), "HTTP/1.1 200 OK") << accepted;

  // One instance goes away while searches keep coming: nginx retries what
  // the stopped instance did not answer on the other one, and no search
  // fails.
  const auto expected = BodyOf(reference.Port(), SearchUrl("blue"));
  ASSERT_EQ(ParseSearchAnswer(expected).rows.size(), 2u) << expected;
  std::atomic<int> done = 0, failed = 0;
  constexpr int kClients = 4, kPerClient = 150;
  std::vector<std::thread> clients;
  for (int c = 0; c < kClients; ++c)
    clients.emplace_back([&] {
      httplib::Client client("http://" + kSearchHost);
      client.set_proxy("127.0.0.1", nginx.Port());
      for (int i = 0; i < kPerClient; ++i) {
        const auto answer = client.Get("/mp3/mp3.cgi?id=123456789&q=blue");
        if (!answer || answer->status != 200 || answer->body != expected) ++failed;
        ++done;
      }
    });
  while (done < kClients * kPerClient / 4) std::this_thread::yield();
  const int stoppedAt = done;
  first->Stop(SIGKILL);
  for (auto& client : clients) client.join();
  EXPECT_LT(stoppedAt, kClients * kPerClient);
  EXPECT_EQ(done, kClients * kPerClient);
  EXPECT_EQ(failed, 0);
}

}  // namespace

namespace {

// The shared database restarts under a serving instance: while it is down
// a new search is answered 503 (the instance lives on), and once it is back
// searches and feedback work again, without restarting the instance.
TEST_F(DeploymentTest, AnInstanceOutlivesADatabaseRestart) {
  PgCluster cluster;
  const auto database = cluster.NewDatabase();
  RunProgram({TUNEVOLT_SERVICE_EXE, "index", "--library", Music().string(), "--db", database},
             false, m_dir.Path() / "index.log");
  ServiceProcess instance({"--db", database, "--files-base-url", kFilesUrl});
  const auto status = [&](const std::string& url) {
    const auto answer = ProxiedGet(instance.Port(), url);
    return answer ? answer->status : 0;
  };
  const auto before = BodyOf(instance.Port(), SearchUrl("blue"));
  ASSERT_EQ(ParseSearchAnswer(before).rows.size(), 2u) << before;

  cluster.Stop();
  // A search not asked before (a recent answer is given again from memory).
  EXPECT_EQ(status(SearchUrl("green")), 503);
  EXPECT_EQ(status("http://" + kSearchHost + "/mp3/email/feedback.cgi?fb=lost"), 503);

  cluster.Start();
  EXPECT_EQ(BodyOf(instance.Port(), SearchUrl("blue")), before);
  EXPECT_EQ(status("http://" + kSearchHost + "/mp3/email/feedback.cgi?fb=kept"), 200);
  const auto feedback = PgConnection(database).Query("SELECT text FROM feedback");
  ASSERT_EQ(feedback.Rows(), 1);
  EXPECT_EQ(feedback.Bytes(0, 0), "kept");
}

}  // namespace

namespace {

// A database that cannot be reached stops the start with its reason,
// naming the database without the password of its URI.
TEST(DeploymentStart, AnUnreachableDatabaseStopsTheStartWithoutShowingThePassword) {
  TempDir dir;
  const auto uri =
      "postgresql://tunevolt:secret@127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/library";
  fs::create_directories(dir.Path() / "music");
  const std::vector<std::string> commands[] = {
      {TUNEVOLT_SERVICE_EXE, "--port", "0", "--db", uri},
      {TUNEVOLT_SERVICE_EXE, "index", "--library", (dir.Path() / "music").string(), "--db", uri},
  };
  for (const auto& command : commands) {
    SCOPED_TRACE(command[1]);
    const auto output = dir.Path() / (command[1] + ".log");
    EXPECT_THROW(RunProgram(command, false, output), std::runtime_error);
    const auto text = FileContents(output);
    EXPECT_NE(text.find("cannot connect to postgresql://tunevolt@127.0.0.1:"), std::string::npos)
        << text;
    EXPECT_EQ(text.find("secret"), std::string::npos) << text;
  }
}

}  // namespace
