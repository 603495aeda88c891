// sundown-rating-server: the championship's table on one machine.
//
//   sundown-rating-server --db ratings.db [--port 8443] [--host 127.0.0.1]
//                         [--cert server.pem --key server.key] [--max-rating N]
//                         [--rate N] [--burst N] [--rows N] [--pool N] [--threads N]
//
// --db takes a file path (SQLite) or a PostgreSQL connection URI
// ("postgresql://…"). Without --db the setting SUNDOWN_RATING_DB gives it, which
// keeps a connection string out of process listings; a password belongs in a
// ~/.pgpass file (or PGPASSFILE), never in either.
//
// Without --cert and --key it speaks plain HTTP and listens on loopback only.
// With --port 0 it takes any free port. Once listening it prints one line,
// "listening on HOST:PORT", to stdout.

#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include <memory>

#include "PostgresRatingStore.h"
#include "RatingServer.h"
#include "SqliteRatingStore.h"

namespace {

void Usage() {
  std::cerr << "usage: sundown-rating-server --db PATH|postgresql://... [--port N] [--host ADDRESS]\n"
               "       [--cert FILE --key FILE] [--max-rating N] [--rate PER_SECOND] [--burst N] [--rows N]\n"
               "       [--max-body BYTES] [--pool CONNECTIONS] [--threads N]\n"
               "  without --db, SUNDOWN_RATING_DB gives the database\n"
               "  --max-rating defaults to "
            << RatingLimits::kDefaultMaxRating << ", the most the game can award\n";
}

bool ParseNumber(std::string_view text, long long& out) {
  try {
    std::size_t used = 0;
    out = std::stoll(std::string(text), &used);
    return used == text.size() && out >= 0;
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

int main(int argc, char** argv) {
  ServerOptions options;
  std::string db;
  int poolSize = 8;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      Usage();
      return 0;
    }
    if (i + 1 >= argc) {
      std::cerr << "missing value after " << arg << "\n";
      Usage();
      return 2;
    }
    const std::string value = argv[++i];
    long long number = 0;
    const bool numeric = ParseNumber(value, number);
    if (arg == "--db") {
      db = value;
    } else if (arg == "--host") {
      options.host = value;
    } else if (arg == "--cert") {
      options.certFile = value;
    } else if (arg == "--key") {
      options.keyFile = value;
    } else if (arg == "--port" && numeric && number <= 65535) {
      options.port = static_cast<int>(number);
    } else if (arg == "--max-rating" && numeric) {
      options.limits.maxRating = number;
    } else if (arg == "--rate" && numeric && number > 0) {
      options.requestsPerSecond = static_cast<double>(number);
    } else if (arg == "--burst" && numeric && number > 0) {
      options.burst = static_cast<double>(number);
    } else if (arg == "--rows" && numeric && number > 0 && number <= RatingLimits::kMostRows) {
      options.limits.tableRows = static_cast<int>(number);
    } else if (arg == "--threads" && numeric && number > 0 && number <= 1000) {
      options.threads = static_cast<int>(number);
    } else if (arg == "--pool" && numeric && number > 0 && number <= 1000) {
      poolSize = static_cast<int>(number);
    } else if (arg == "--max-body" && numeric && number >= 256) {
      options.maxBodyBytes = static_cast<std::size_t>(number);
    } else {
      std::cerr << "bad option " << arg << " " << value << "\n";
      Usage();
      return 2;
    }
  }
  if (db.empty()) {
    if (const char* fromEnvironment = std::getenv("SUNDOWN_RATING_DB")) db = fromEnvironment;
  }
  if (db.empty()) {
    Usage();
    return 2;
  }

  // SIGINT and SIGTERM are taken by one thread that waits for them, so the
  // server stops outside a signal handler. Blocked before any thread starts, so
  // every thread inherits the mask.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    // The connection string stays inside the store: never printed, also not in errors.
    std::unique_ptr<RatingStore> store;
    if (PostgresRatingStore::IsConnectionString(db)) {
      store = std::make_unique<PostgresRatingStore>(db, poolSize);
    } else {
      store = std::make_unique<SqliteRatingStore>(db);
    }
    RatingServer server(*store, options);
    std::string why;
    if (!server.Bind(why)) {
      std::cerr << "sundown-rating-server: " << why << "\n";
      return 1;
    }
    std::thread stopper([&server, &stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      server.Stop();
    });
    std::cout << "listening on " << options.host << ":" << server.port() << std::endl;
    server.Serve();
    // Wakes the waiting thread if serving ended for another reason, so it never
    // outlives the server.
    pthread_kill(stopper.native_handle(), SIGTERM);
    stopper.join();
  } catch (const std::exception& error) {
    std::cerr << "sundown-rating-server: " << error.what() << "\n";
    return 1;
  }
  return 0;
}
