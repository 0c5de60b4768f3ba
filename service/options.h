#pragma once

#include <optional>
#include <string>
#include <vector>

struct Options {
  std::string bind_address = "127.0.0.1";
  int port = 0;  // 0: the system picks a free port; see port_file
  std::string port_file;
  std::string service_host;  // normalized with normalize_authority
  std::string home_host;
  bool control = false;
  std::string log_file;
  std::string files_dir;  // served on files_host; empty: only scripted files
  std::string files_host = "files.tunevolt.example";  // normalized with normalize_authority
  // Library mode: the MP3 files below library_dir answer the searches
  // (files_dir is then the same folder); library_db keeps their index and
  // the invitations and feedback received. Both or neither.
  std::string library_dir;
  std::string library_db;
};

struct ParsedCommandLine {
  std::optional<Options> options;  // nullopt: print message and stop
  std::string message;             // usage error, or the help text
  bool help = false;
};

// args excludes the program name.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();
