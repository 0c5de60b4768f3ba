#include "options.h"

#include "number_text.h"
#include "proxy_target.h"

#include <map>

#ifndef TUNEVOLT_SERVICE_HOST
#error \
    "the build passes TUNEVOLT_SERVICE_HOST, so the service defaults to the host the program is built for"
#endif
#ifndef TUNEVOLT_HOME_HOST
#error "the build passes TUNEVOLT_HOME_HOST"
#endif

namespace {

ParsedCommandLine usage_error(const std::string& what) {
  return {std::nullopt, "tunevolt-service: " + what + "\n" + usage_text(), false};
}

}  // namespace

std::string usage_text() {
  return "usage: tunevolt-service [--bind ADDR] [--port N] [--port-file FILE]\n"
         "                        [--service-host H] [--home-host H] [--control] [--log FILE]\n"
         "                        [--files DIR] [--files-host H] [--library DIR --db FILE]\n"
         "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N           port to listen on (default 0: any free port)\n"
         "  --port-file FILE   write the bound port there once listening\n"
         "  --service-host H   host of the search service (default " TUNEVOLT_SERVICE_HOST
         ")\n"
         "  --home-host H      host of the home site (default " TUNEVOLT_HOME_HOST
         ")\n"
         "  --control          accept scripting requests under /control/ (tests only)\n"
         "  --log FILE         also append the request log to FILE\n"
         "  --files DIR        serve the files below DIR on the files host\n"
         "  --files-host H     host that serves DIR (default files.tunevolt.example)\n"
         "  --library DIR      answer searches from the MP3 files below DIR, and serve\n"
         "                     them on the files host\n"
         "  --db FILE          SQLite file for the library's index and for received\n"
         "                     invitations and feedback (made when missing)\n";
}

ParsedCommandLine parse_command_line(const std::vector<std::string>& args) {
  Options options;
  std::string service_host = TUNEVOLT_SERVICE_HOST;
  std::string home_host = TUNEVOLT_HOME_HOST;
  std::string port_text = "0";
  const std::map<std::string, std::string*> with_value{
      {"--bind", &options.bind_address},   {"--port", &port_text},
      {"--port-file", &options.port_file}, {"--service-host", &service_host},
      {"--home-host", &home_host},         {"--log", &options.log_file},
      {"--files", &options.files_dir},     {"--files-host", &options.files_host},
      {"--library", &options.library_dir}, {"--db", &options.library_db},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return {std::nullopt, usage_text(), true};
    if (arg == "--control") {
      options.control = true;
      continue;
    }
    // Both "--name value" and "--name=value".
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto slot = with_value.find(name);
    if (slot == with_value.end()) return usage_error("unknown option " + arg);
    if (equals != std::string::npos) {
      *slot->second = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *slot->second = args[++i];
    } else {
      return usage_error(name + " needs a value");
    }
  }

  const auto port = parse_number<int>(port_text, 0, 65535);
  if (!port) return usage_error("--port needs a number from 0 to 65535, not '" + port_text + "'");
  options.port = *port;
  if (service_host.empty() || home_host.empty()) return usage_error("host names cannot be empty");
  options.service_host = normalize_authority(service_host);
  options.home_host = normalize_authority(home_host);
  if (options.files_host.empty()) return usage_error("host names cannot be empty");
  options.files_host = normalize_authority(options.files_host);
  if (options.library_dir.empty() != options.library_db.empty())
    return usage_error("--library and --db go together");
  // The library's results point at the files host, so it serves their folder.
  if (!options.library_dir.empty()) {
    if (!options.files_dir.empty() && options.files_dir != options.library_dir)
      return usage_error("--files cannot name another folder than --library");
    options.files_dir = options.library_dir;
  }
  return {std::move(options), {}, false};
}
