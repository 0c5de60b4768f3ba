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

ParsedCommandLine UsageError(const std::string& what) {
  return {std::nullopt, "tunevolt-service: " + what + "\n" + UsageText(), false};
}

}  // namespace

std::string UsageText() {
  return "usage: tunevolt-service [--bind ADDR] [--port N] [--port-file FILE]\n"
         "                        [--service-host H] [--home-host H] [--control] [--log FILE]\n"
         "                        [--access-log FILE] [--files-host H]\n"
         "                        [--library DIR --db FILE [--follow-symlinks]]\n"
         "  --bind ADDR        address to listen on (default 127.0.0.1)\n"
         "  --port N           port to listen on (default 0: any free port)\n"
         "  --port-file FILE   write the bound port there once listening\n"
         "  --service-host H   host of the search service (default " TUNEVOLT_SERVICE_HOST
         ")\n"
         "  --home-host H      host of the home site (default " TUNEVOLT_HOME_HOST
         ")\n"
         "  --control          accept scripting requests under /control/ (tests only)\n"
         "  --log FILE         also append the request log of --control to FILE\n"
         "  --access-log FILE  one line per request (combined log format) to FILE,\n"
         "                     reopened on SIGHUP (default: standard error)\n"
         "  --files-host H     host that serves the library (default files.tunevolt.example)\n"
         "  --library DIR      answer searches from the MP3 files below DIR, and serve\n"
         "                     them on the files host\n"
         "  --db FILE          SQLite file for the library's index and for received\n"
         "                     invitations and feedback (made when missing)\n"
         "  --follow-symlinks  also index and serve files whose real location is\n"
         "                     outside the library folder\n"
         "SIGHUP reopens the access log and brings the index up to date.\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  std::string serviceHost = TUNEVOLT_SERVICE_HOST;
  std::string homeHost = TUNEVOLT_HOME_HOST;
  std::string portText = "0";
  const std::map<std::string, std::string*> withValue{
      {"--bind", &options.bindAddress},     {"--port", &portText},
      {"--port-file", &options.portFile},   {"--service-host", &serviceHost},
      {"--home-host", &homeHost},           {"--log", &options.logFile},
      {"--access-log", &options.accessLog}, {"--files-host", &options.filesHost},
      {"--library", &options.libraryDir},   {"--db", &options.libraryDb},
  };

  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") return {std::nullopt, UsageText(), true};
    if (arg == "--control" || arg == "--follow-symlinks") {
      (arg == "--control" ? options.control : options.followSymlinks) = true;
      continue;
    }
    // Both "--name value" and "--name=value".
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto slot = withValue.find(name);
    if (slot == withValue.end()) return UsageError("unknown option " + arg);
    if (equals != std::string::npos) {
      *slot->second = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *slot->second = args[++i];
    } else {
      return UsageError(name + " needs a value");
    }
  }

  const auto port = ParseNumber<int>(portText, 0, 65535);
  if (!port) return UsageError("--port needs a number from 0 to 65535, not '" + portText + "'");
  options.port = *port;
  if (serviceHost.empty() || homeHost.empty()) return UsageError("host names cannot be empty");
  options.serviceHost = NormalizeAuthority(serviceHost);
  options.homeHost = NormalizeAuthority(homeHost);
  if (options.filesHost.empty()) return UsageError("host names cannot be empty");
  options.filesHost = NormalizeAuthority(options.filesHost);
  if (options.libraryDir.empty() != options.libraryDb.empty())
    return UsageError("--library and --db go together");
  if (options.followSymlinks && options.libraryDir.empty())
    return UsageError("--follow-symlinks needs --library");
  return {std::move(options), {}, false};
}
