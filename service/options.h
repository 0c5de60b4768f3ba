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
};

struct ParsedCommandLine {
    std::optional<Options> options;  // nullopt: print message and stop
    std::string message;             // usage error, or the help text
    bool help = false;
};

// args excludes the program name.
ParsedCommandLine parse_command_line(const std::vector<std::string>& args);

std::string usage_text();
