#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options {
  // "tunevolt-service index ...": bring the index up to date and exit.
  bool indexOnly = false;
  std::string bindAddress = "127.0.0.1";
  int port = 0;  // 0: the system picks a free port; see portFile
  std::string portFile;
  std::string serviceHost;  // normalized with NormalizeAuthority
  std::string homeHost;
  bool control = false;
  std::string logFile;    // the request log of --control, also kept in this file
  std::string accessLog;  // one line per request; empty: standard error
  std::string filesHost = "files.tunevolt.example";  // normalized with NormalizeAuthority
  // Library mode: the MP3 files below libraryDir answer the searches and
  // are served on filesHost; libraryDb keeps their index and the
  // invitations and feedback received. Both or neither, except that a
  // PostgreSQL database may be given alone: then another process (the
  // index command) keeps the index up to date, and this one only serves.
  std::string libraryDir;
  std::string libraryDb;
  // Where another server (nginx, a CDN) serves the library folder, ending
  // in '/': the answers' file URLs start with it, and no file is served
  // here. Empty: files are served here, on filesHost.
  std::string filesBaseUrl;
  // Load balancers whose X-Forwarded-For names the client, for the limit
  // on invitations and feedback per client.
  std::vector<std::string> trustedProxies;
  // Memory for recent search answers, in megabytes; 0: none kept.
  int searchCacheMegabytes = 32;
  // Index and serve files whose real location is outside libraryDir.
  bool followSymlinks = false;
};

struct ParsedCommandLine {
  std::optional<Options> options;  // nullopt: print message and stop
  std::string message;             // usage error, or the help text
  bool help = false;
};

// args excludes the program name.
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args);

std::string UsageText();
