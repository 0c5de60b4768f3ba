/*
 * Turns the command line into Options in two passes. A loop only collects raw strings, each option
 * filling the string its name points to; checks after it parse numbers, normalize host names and
 * enforce which options go together. A leading "index" selects the index command, checked by
 * CheckIndexCommand; anything else is the serving form. Every error, and --help, comes back as a
 * ParsedCommandLine with no options and the text to print, so nothing here prints or exits.
 */
#include "options.h"

#include "client_address.h"
#include "library_index.h"
#include "number_text.h"
#include "proxy_target.h"

#include <map>
#include <set>

#ifndef TUNEVOLT_SERVICE_HOST
#error \
    "the build passes TUNEVOLT_SERVICE_HOST, so the service defaults to the host the program is built for"
#endif
#ifndef TUNEVOLT_HOME_HOST
#error "the build passes TUNEVOLT_HOME_HOST"
#endif

namespace {

// help is false, so main prints the message with the usage text to standard error and exits with
// 2.
ParsedCommandLine UsageError(const std::string& what) {
  return {std::nullopt, "tunevolt-service: " + what + "\n" + UsageText(), false};
}

// The URL goes into every answer line as it is, so it must not carry the
// answer's separators, and the program only speaks http.
std::optional<std::string> FilesBaseUrl(std::string url) {
  if (!url.starts_with("http://") || url.size() == std::string_view("http://").size())
    return std::nullopt;
  // Comparing as unsigned refuses the space and every control byte, while bytes of 0x80 and above
  // pass.
  for (const char c : url)
    if (static_cast<unsigned char>(c) <= ' ' || c == 0x7F || c == '|') return std::nullopt;
  if (!url.ends_with('/')) url += '/';
  return url;
}

// "index --library DIR --db DB [--follow-symlinks]": nothing else means
// anything to a process that exits once the index is up to date.
ParsedCommandLine CheckIndexCommand(Options options, const std::set<std::string>& given) {
  // given holds names only, so "--db=x" and "--db x" both count as "--db"; --port, --control and
  // the rest are refused here even when given their default value.
  for (const auto& name : given)
    if (name != "--library" && name != "--db" && name != "--follow-symlinks")
      return UsageError("the index command takes only --library, --db and --follow-symlinks, not " +
                        name);
  if (options.libraryDir.empty() || options.libraryDb.empty())
    return UsageError("the index command needs --library and --db");
  options.indexOnly = true;
  return {std::move(options), {}, false};
}

}  // namespace

// The default hosts are pasted in at build time by string-literal concatenation, so both macros
// must expand to string literals.
std::string UsageText() {
  return "usage: tunevolt-service [--bind ADDR] [--port N] [--port-file FILE]\n"
         "                        [--service-host H] [--home-host H] [--control] [--log FILE]\n"
         "                        [--access-log FILE] [--files-host H | --files-base-url URL]\n"
         "                        [--trusted-proxy ADDR[,ADDR...]] [--search-cache-mb N]\n"
         "                        [--library DIR --db DB [--follow-symlinks] | --db PGURI]\n"
         "       tunevolt-service index --library DIR --db DB [--follow-symlinks]\n"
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
         "  --db DB            the library's index and the received invitations and\n"
         "                     feedback: an SQLite file (made when missing), or a\n"
         "                     postgresql:// URI; with PostgreSQL, --library may be\n"
         "                     left out: the index command keeps the index, this\n"
         "                     process only serves it\n"
         "  --files-base-url URL  another server serves the library folder at URL\n"
         "                     (http://...): answers point there, no file is served here\n"
         "  --trusted-proxy A  load balancers (A, or A,B,...) whose X-Forwarded-For\n"
         "                     names the client, for the per-client limits\n"
         "  --search-cache-mb N  memory for recent search answers (default 32; 0: none),\n"
         "                     each given again for up to 5 s without asking the index\n"
         "  --follow-symlinks  also index and serve files whose real location is\n"
         "                     outside the library folder\n"
         "SIGHUP reopens the access log and brings the index up to date.\n"
         "The index command brings the index up to date (added, changed, removed) and exits.\n";
}

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  // Defaults are held as text and go through the same checks below as values from the command
  // line; a repeated option overwrites its slot, so the last one counts.
  std::string serviceHost = TUNEVOLT_SERVICE_HOST;
  std::string homeHost = TUNEVOLT_HOME_HOST;
  std::string portText = "0";
  std::string trustedProxies;
  std::string searchCacheText = std::to_string(options.searchCacheMegabytes);
  const std::map<std::string, std::string*> withValue{
      {"--bind", &options.bindAddress},
      {"--port", &portText},
      {"--port-file", &options.portFile},
      {"--service-host", &serviceHost},
      {"--home-host", &homeHost},
      {"--log", &options.logFile},
      {"--access-log", &options.accessLog},
      {"--files-host", &options.filesHost},
      {"--library", &options.libraryDir},
      {"--db", &options.libraryDb},
      {"--files-base-url", &options.filesBaseUrl},
      {"--trusted-proxy", &trustedProxies},
      {"--search-cache-mb", &searchCacheText},
  };
  // "index" is a command only as the first argument; anywhere else it is an unknown option.
  const bool indexCommand = !args.empty() && args.front() == "index";
  std::set<std::string> given;

  for (std::size_t i = indexCommand ? 1 : 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // Help is answered as soon as it is reached, so an unknown option before it is reported
    // instead.
    if (arg == "--help" || arg == "-h") return {std::nullopt, UsageText(), true};
    // These two flags take no value; "--control=1" does not match here and is then refused as an
    // unknown option.
    if (arg == "--control" || arg == "--follow-symlinks") {
      (arg == "--control" ? options.control : options.followSymlinks) = true;
      given.insert(arg);
      continue;
    }
    // Both "--name value" and "--name=value".
    const auto equals = arg.find('=');
    const std::string name = arg.substr(0, equals);
    const auto slot = withValue.find(name);
    if (slot == withValue.end()) return UsageError("unknown option " + arg);
    given.insert(name);
    // Without '=', the next argument is the value even when it looks like an option: "--port
    // --bind" sets the port text to "--bind", which the number check then refuses.
    if (equals != std::string::npos) {
      *slot->second = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      *slot->second = args[++i];
    } else {
      return UsageError(name + " needs a value");
    }
  }

  // The range includes 0, which asks the system for any free port.
  const auto port = ParseNumber<int>(portText, 0, 65535);
  if (!port) return UsageError("--port needs a number from 0 to 65535, not '" + portText + "'");
  options.port = *port;
  const auto searchCache = ParseNumber<int>(searchCacheText, 0, 65536);
  if (!searchCache)
    return UsageError("--search-cache-mb needs a number from 0 to 65536, not '" + searchCacheText +
                      "'");
  options.searchCacheMegabytes = *searchCache;
  // A host given as "--service-host=" arrives empty and is refused before normalization.
  if (serviceHost.empty() || homeHost.empty()) return UsageError("host names cannot be empty");
  options.serviceHost = NormalizeAuthority(serviceHost);
  options.homeHost = NormalizeAuthority(homeHost);
  // filesHost has a default, so it is only empty when given empty.
  if (options.filesHost.empty()) return UsageError("host names cannot be empty");
  options.filesHost = NormalizeAuthority(options.filesHost);
  options.trustedProxies = SplitAddressList(trustedProxies);
  // The index command is checked before the serving rules, so options it does not take are
  // reported by name there.
  if (indexCommand) return CheckIndexCommand(std::move(options), given);
  const bool serveOnly = options.libraryDir.empty() && IsPostgresUri(options.libraryDb);
  // Refused: --library alone, or --db alone naming anything but PostgreSQL. Both, neither (no
  // library mode), or a PostgreSQL --db alone pass.
  if (options.libraryDir.empty() != options.libraryDb.empty() && !serveOnly)
    return UsageError("--library and --db go together (--db alone only for PostgreSQL)");
  if (!options.filesBaseUrl.empty()) {
    if (options.libraryDb.empty()) return UsageError("--files-base-url needs --db");
    const auto url = FilesBaseUrl(options.filesBaseUrl);
    if (!url)
      return UsageError("--files-base-url needs an http:// URL without blanks or '|', not '" +
                        options.filesBaseUrl + "'");
    options.filesBaseUrl = *url;
  }
  if (options.followSymlinks && options.libraryDir.empty())
    return UsageError("--follow-symlinks needs --library");
  return {std::move(options), {}, false};
}
