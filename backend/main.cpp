// capybara-backend: the game's online services as a standalone server.

#include "backend/DatabaseUrl.h"
#include "backend/Log.h"
#include "backend/PostgresStorage.h"
#include "backend/Server.h"
#include "backend/Storage.h"
#include "backend/TrustedProxies.h"

#include <spdlog/spdlog.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The usage text below spells this limit out as a number of its own, so change both together.
constexpr int kMostWorkers = 1024;

// The defaults and limits in this text are plain words, not taken from the constants: the port and
// database defaults are set in main, the ranges are checked in ReadArguments.
constexpr const char* kUsage = R"(Usage: capybara-backend [options]

The game's online services over HTTP: remote configuration, anonymous sign-in, the
leaderboard documents, analytics, IP geolocation and the connectivity probe.

Options:
  --address ADDRESS   address to listen on (default 127.0.0.1; 0.0.0.0 for every interface)
  --port PORT         TCP port to listen on, 0 for any free port (default 8080)
  --database WHERE    an SQLite database file, created when missing (default capybara-backend.db;
                      a file that is not a sound database stops the server, untouched), or a
                      PostgreSQL URL postgresql://USER@HOST:PORT/DATABASE (or postgres://...),
                      shared by any number of instances; the schema is made or migrated at start
                      and a newer one than this server knows is refused, untouched
  --database-password-file PATH
                      PostgreSQL: the password is the file's first line (rather than in the URL;
                      without either, libpq's PGPASSFILE or ~/.pgpass is read)
  --db-pool N         PostgreSQL: connections to the database kept open at most, 1 to 500
                      (default 16); while it is away requests that need it are answered 503
  --synchronous MODE  full (default): a write is answered only once it is on the disk;
                      normal: faster, but a power loss may drop the last answered writes
                      (PostgreSQL: synchronous_commit off)
  --config PATH       operator's JSON configuration file:
                        {"values": {"KEY": VALUE, ...},
                         "geo": {"default": {"geoplugin_countryCode": "...", ...},
                                 "ranges": [{"from": "A.B.C.D", "to": "A.B.C.D", ...}]},
                         "limits": {"signInsPerMinute": 30, ...}}
                      (default: none, so no remote values but the computed "RankingData";
                      see backend/config.example.json)
  --workers N         threads that answer requests, 1 to 1024 (default 64); the
                      connections wait on one thread of their own however many there are
  --trusted-proxy ADDRESS
                      a balancer in front of this server, an address or a CIDR range (repeat
                      the flag, or separate them with commas): from it the player's address
                      is the right-most untrusted one of X-Forwarded-For, else X-Real-IP, for
                      the sign-in limit and /json.gp; from any other peer those headers are
                      ignored (default: none, every player is their connection's address)
  --verbose           log every request (never tokens)
  --help              show this text

Logs go to stderr. Stop with Ctrl-C or SIGTERM.
)";

// Reads a decimal number from `lowest` to `highest`. `into` is written only on success, so a
// refused value leaves the default in place.
bool ReadWhole(const std::string& text, long lowest, long highest, int& into) {
  char* end = nullptr;
  const long value = std::strtol(text.c_str(), &end, 10);
  // strtol leaves `end` at the first character it could not use, so "80x" is refused at the x.
  // Empty text would otherwise pass as 0, which is a valid port. A number too big for long comes
  // back as the largest long, above every limit used here.
  if (text.empty() || *end != '\0' || value < lowest || value > highest) {
    return false;
  }
  into = static_cast<int>(value);
  return true;
}

// Adds each of the comma-separated proxies of `list`; false when one is no address or range.
bool ReadTrustedProxies(const std::string& list, std::vector<std::string>& into) {
  // A scratch list used only to check each entry; what is handed on is the text as it was written.
  backend::TrustedProxies check;
  std::size_t start = 0;
  // The <= lets the loop see an empty last entry: for "a," it runs once more with `start` equal to
  // the size, and the empty text is refused. Without a comma the entry ends at the size, `start`
  // becomes size + 1 and the loop ends.
  while (start <= list.size()) {
    const std::size_t comma = std::min(list.find(',', start), list.size());
    const std::string entry = list.substr(start, comma - start);
    if (!check.Add(entry)) {
      return false;
    }
    // Entries before a bad one stay in `into`; that does no harm, as the caller then gives up on
    // the whole command line.
    into.push_back(entry);
    start = comma + 1;
  }
  return true;
}

// Fills `options`; false (after printing why) when the command line is wrong.
bool ReadArguments(int argc, char** argv, backend::ServerOptions& options, bool& help) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    // Help ends the reading at once, so later arguments are not checked, while a mistake before it
    // is still reported.
    if (flag == "--help" || flag == "-h") {
      help = true;
      return true;
    }
    if (flag == "--verbose") {
      backend::Log()->set_level(spdlog::level::debug);
      continue;
    }
    // The flags handled above take no value; from here on each flag needs one, so a new flag
    // without a value must be handled before this test.
    if (i + 1 >= argc) {
      std::fprintf(stderr, "capybara-backend: %s needs a value (see --help)\n", argv[i]);
      return false;
    }
    // Steps over the value, so the loop's own increment lands on the next flag. The value is taken
    // as it stands, even when it begins with dashes.
    const std::string value = argv[++i];
    if (flag == "--address") {
      options.address = value;
    } else if (flag == "--port") {
      if (!ReadWhole(value, 0, 65535, options.port)) {
        std::fprintf(stderr, "capybara-backend: bad port \"%s\"\n", value.c_str());
        return false;
      }
    } else if (flag == "--workers") {
      if (!ReadWhole(value, 1, kMostWorkers, options.workerThreads)) {
        std::fprintf(stderr, "capybara-backend: --workers takes 1 to %d, not \"%s\"\n", kMostWorkers, value.c_str());
        return false;
      }
    } else if (flag == "--database") {
      options.databasePath = value;
    } else if (flag == "--database-password-file") {
      options.databasePasswordFile = value;
    } else if (flag == "--db-pool") {
      if (!ReadWhole(value, 1, backend::kLargestPoolSize, options.databasePool)) {
        std::fprintf(stderr, "capybara-backend: --db-pool takes 1 to %d, not \"%s\"\n", backend::kLargestPoolSize,
                     value.c_str());
        return false;
      }
    } else if (flag == "--trusted-proxy") {
      // Appends, so repeated flags add up; for the other options with a value, the last one given
      // wins.
      if (!ReadTrustedProxies(value, options.trustedProxies)) {
        std::fprintf(stderr, "capybara-backend: --trusted-proxy takes addresses or CIDR ranges, not \"%s\"\n",
                     value.c_str());
        return false;
      }
    } else if (flag == "--config") {
      options.configPath = value;
    } else if (flag == "--synchronous") {
      if (value != "full" && value != "normal") {
        std::fprintf(stderr, "capybara-backend: --synchronous takes full or normal, not \"%s\"\n", value.c_str());
        return false;
      }
      options.durableWrites = value == "full";
    } else {
      // `i` already points at the value, so the flag itself is one back.
      std::fprintf(stderr, "capybara-backend: unknown option %s (see --help)\n", argv[i - 1]);
      return false;
    }
  }
  return true;
}

}  // namespace

// Exit codes: 2 for a wrong command line, 1 when the server does not start, 0 after the help text
// or a stop signal.
int main(int argc, char** argv) {
  backend::EnablePostgresStore();
  backend::ServerOptions options;
  // Set before the arguments are read, so that a flag overrides them.
  options.port = 8080;
  options.databasePath = "capybara-backend.db";
  bool help = false;
  if (!ReadArguments(argc, argv, options, help)) {
    return 2;
  }
  if (help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  // Checked only after the whole command line is read, because the two flags may come in either
  // order.
  if (!options.databasePasswordFile.empty() && !backend::DatabaseUrl::IsPostgres(options.databasePath)) {
    std::fputs("capybara-backend: --database-password-file needs a PostgreSQL URL as --database\n", stderr);
    return 2;
  }

  // Block the stop signals before any thread starts so only sigwait receives them.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  // A new thread inherits the mask of the thread that creates it, so this must stay ahead of the
  // server's start. Otherwise a signal could be delivered to a worker, where the default action
  // ends the process without Stop.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  backend::Server server(options);
  // A stop signal that arrives during the start stays pending, and sigwait below then returns at
  // once.
  if (!server.Start()) {
    return 1;
  }
  int received = 0;
  // The main thread sleeps here for the server's whole life. As sigwait returns in ordinary code
  // rather than in a signal handler, logging and Stop may take locks and wait.
  sigwait(&stopSignals, &received);
  backend::Log()->info("signal {} received, stopping", received);
  // The signals are still blocked, so a second Ctrl-C does not cut the stop short.
  server.Stop();
  return 0;
}
