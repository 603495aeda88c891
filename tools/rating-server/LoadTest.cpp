// sundown-rating-load-test: a bounded load on loopback against rating servers
// sharing one database. Fills the table to --players (once; a filled database is
// reused), starts --servers server processes on it, and sends a mix of loads and
// saves at a fixed rate for a fixed time, spreading connections over the servers
// as a load balancer would. Prints the throughput and the p50/p99 latency.
//
//   sundown-rating-load-test --server build/tools/rating-server/sundown-rating-server
//       --db ratings.db|postgresql://… [--servers 3] [--players 1000000]
//       [--rate 2000] [--seconds 20] [--warmup 3] [--saves 20] [--clients 32] [--pool 8]
//
// Latency is counted from the moment a request was due, not from when it was
// sent, so a server that falls behind shows it in the figures.

#include <httplib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "PlayerKey.h"
#include "PostgresRatingStore.h"
#include "RatingLimits.h"
#include "SqliteRatingStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// The defaults of a run. The server and the database have none, and ParseOptions refuses a run
// without them.
struct Options {
  std::string server;
  std::string db;
  int servers = 1;
  long players = 1000000;
  double rate = 2000;
  double seconds = 20;
  double warmup = 3;  // sent first and not counted: caches and pools fill
  int savePercent = 20;
  int clients = 32;
  int pool = 8;
};

// The most a run may ask for, so a mistyped option cannot run for hours.
constexpr long kMostPlayers = 5000000;
constexpr double kMostSeconds = 300;
constexpr double kMostRate = 100000;

// Name, key and first rating all follow from the player's number, so a later run on a filled table
// can rebuild them without reading the database.
std::string PlayerName(long i) { return "P" + std::to_string(i); }
// This is the key the client sends. FillTable hashes it once more, so the table holds the hash of
// the key and not the key itself.
std::string PlayerKeyOf(long i) { return PlayerKey::Hash("sundown-load-test-" + std::to_string(i)); }

// Spreads the first ratings over the lower half of the allowed range, which leaves room for the
// saves to raise them.
std::int64_t SeedRating(long i) { return (i * 7919) % (RatingLimits::kDefaultMaxRating / 2); }

// Adds the missing players in batches. The number of rows is taken as the next player number, so a
// partly filled table is continued: with 250000 of 1000000 present, it writes seven batches of
// 100000 and a last one of 50000. This relies on the table holding players numbered from 0 without
// gaps. The store is local and is destroyed before main starts the servers.
void FillTable(const Options& options) {
  std::unique_ptr<RatingStore> store;
  if (PostgresRatingStore::IsConnectionString(options.db)) {
    store = std::make_unique<PostgresRatingStore>(options.db, 1);
  } else {
    store = std::make_unique<SqliteRatingStore>(options.db);
  }
  const auto have = store->PlayerCount();
  // A table larger than asked for is used as it is; requests then go to the first options.players
  // of them.
  if (have >= options.players) {
    std::cout << "table: " << have << " players already\n";
    return;
  }
  const auto start = Clock::now();
  constexpr long kBatch = 100000;
  for (long first = have; first < options.players; first += kBatch) {
    std::vector<StoredPlayer> players;
    for (long i = first; i < std::min(first + kBatch, options.players); ++i) {
      players.push_back({PlayerName(i), static_cast<int>(i % 40), SeedRating(i), PlayerKey::Hash(PlayerKeyOf(i))});
    }
    store->CreateMany(players);
  }
  std::cout << "table: " << store->PlayerCount() << " players, filled in "
            << std::chrono::duration<double>(Clock::now() - start).count() << " s\n";
}

// A running server process and the port it chose for itself.
struct ServerChild {
  pid_t pid = -1;
  int port = 0;
};

// Starts a server with its standard output on a pipe and waits for its first line, which tells the
// port. Port 0 lets the system pick a free one, so several servers can run side by side. The rate
// and burst limits are set high enough not to cut into the load.
ServerChild StartServer(const Options& options) {
  int fds[2];
  if (::pipe(fds) != 0) throw std::runtime_error("pipe");
  ServerChild child;
  child.pid = ::fork();
  if (child.pid == 0) {
    ::dup2(fds[1], 1);
    ::close(fds[0]);
    // The database goes through the environment, out of the process listing.
    ::setenv("SUNDOWN_RATING_DB", options.db.c_str(), 1);
    // The strings have to live until execl has read them. With 32 clients and 3 servers the thread
    // count below is (32 + 2) / 3 = 11, plus 2, so 13.
    const std::string pool = std::to_string(options.pool);
    // A thread for each connection the generator keeps open to this server.
    const std::string threads = std::to_string((options.clients + options.servers - 1) / options.servers + 2);
    ::execl(options.server.c_str(), options.server.c_str(), "--port", "0", "--rate", "1000000", "--burst", "1000000",
            "--pool", pool.c_str(), "--threads", threads.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(fds[1]);
  // Read byte by byte up to the first newline. The parent has closed its own write end above;
  // otherwise a child that exits early would leave this read waiting forever instead of ending it
  // with an empty line.
  std::string line;
  char c = 0;
  while (::read(fds[0], &c, 1) == 1 && c != '\n') line += c;
  ::close(fds[0]);
  // Takes the last colon, so one earlier in the line does not disturb the port.
  const auto colon = line.rfind(':');
  // The rfind from position 0 tests whether the line begins with the text. A failed exec arrives
  // here too, since the child exits without printing.
  if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
    throw std::runtime_error("a rating server did not start: " + line);
  }
  child.port = std::stoi(line.substr(colon + 1));
  return child;
}

// One counted request, with its time measured from the moment it was due.
struct Sample {
  double milliseconds;
  bool save;
  int status;  // 0: no reply (connection refused, reset or timed out)
};

// Sorts its own copy and takes the nearest rank. For 100 values and 0.99 the index is 0.99 × 99 +
// 0.5 = 98.51, cut to 98, the second largest. An empty list gives 0, as the saves do with --saves
// 0.
double Percentile(std::vector<double> values, double fraction) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const auto index = static_cast<std::size_t>(fraction * static_cast<double>(values.size() - 1) + 0.5);
  return values[std::min(index, values.size() - 1)];
}

// Reads the arguments in pairs of name and value. Returns false for an unknown name, a value that
// is no number, a name without a value or a number out of range, and main then prints the usage.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string arg = argv[i];
    const std::string value = argv[i + 1];
    try {
      if (arg == "--server") options.server = value;
      else if (arg == "--db") options.db = value;
      else if (arg == "--servers") options.servers = std::stoi(value);
      else if (arg == "--players") options.players = std::stol(value);
      else if (arg == "--rate") options.rate = std::stod(value);
      else if (arg == "--seconds") options.seconds = std::stod(value);
      else if (arg == "--warmup") options.warmup = std::stod(value);
      else if (arg == "--saves") options.savePercent = std::stoi(value);
      else if (arg == "--clients") options.clients = std::stoi(value);
      else if (arg == "--pool") options.pool = std::stoi(value);
      else return false;
    } catch (const std::exception&) {
      return false;
    }
  }
  // The program name plus whole pairs makes argc odd; an even count means the last name has no
  // value, which the loop above passes over.
  if (argc % 2 == 0) return false;
  // The lower limits also protect later arithmetic: main divides by the rate, takes a remainder by
  // the servers and steps its loop by the clients. A rate or time given as "nan" fails these
  // comparisons, and "inf" fails the upper ones.
  return !options.server.empty() && !options.db.empty() && options.servers >= 1 && options.servers <= 16 &&
         options.players >= 1 && options.players <= kMostPlayers && options.rate > 0 && options.rate <= kMostRate &&
         options.seconds > 0 && options.seconds <= kMostSeconds && options.warmup >= 0 && options.warmup <= 60 && options.savePercent >= 0 &&
         options.savePercent <= 100 && options.clients >= 1 && options.clients <= 512 && options.pool >= 1;
}

}  // namespace

// Fills the table, starts the servers, lets the client threads send on a fixed timetable, then
// joins them and prints the figures. Returns 2 for bad options and 1 when the set-up or the run
// throws.
int main(int argc, char** argv) {
  Options options;
  if (!ParseOptions(argc, argv, options)) {
    std::cerr << "usage: sundown-rating-load-test --server BINARY --db PATH|postgresql://... [--servers N]\n"
                 "       [--players N] [--rate PER_SECOND] [--seconds S] [--warmup S] [--saves PERCENT] [--clients N]\n"
                 "       [--pool N]\n"
                 "  at most "
              << kMostPlayers << " players, " << kMostSeconds << " s, " << kMostRate << " requests/s; loopback only\n";
    return 2;
  }
  // Declared outside the try block so that the handler can still stop the servers started before
  // an error.
  std::vector<ServerChild> children;
  try {
    FillTable(options);
    for (int i = 0; i < options.servers; ++i) children.push_back(StartServer(options));

    // Each player's rating as the generator last posted it, so every save raises it.
    std::vector<std::int64_t> ratings(static_cast<std::size_t>(options.players));
    for (long i = 0; i < options.players; ++i) ratings[static_cast<std::size_t>(i)] = SeedRating(i);
    // Two clients may draw the same player, so reading and raising a rating happens under this
    // lock.
    std::mutex ratingsMutex;

    // At the defaults this is 2000 × 3 = 6000 requests of warm-up, and the total is 6000 + 40000 =
    // 46000.
    const long warmupCount = static_cast<long>(options.rate * options.warmup);
    const long total = warmupCount + static_cast<long>(options.rate * options.seconds);
    // One list for each client, made before the threads start and not resized afterwards, so each
    // thread adds to its own without a lock.
    std::vector<std::vector<Sample>> samples(static_cast<std::size_t>(options.clients));
    // Starts a little in the future, so the threads have time to come up before the first request
    // is due.
    const auto start = Clock::now() + std::chrono::milliseconds(200);
    std::vector<std::thread> threads;
    for (int k = 0; k < options.clients; ++k) {
      // The client number is captured by value, because the loop variable changes while the
      // threads run.
      threads.emplace_back([&, k] {
        // Connections are spread over the servers, as a load balancer would.
        httplib::Client client("127.0.0.1", children[static_cast<std::size_t>(k % options.servers)].port);
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_read_timeout(10, 0);
        // Each client has its own fixed seed, so runs with the same options draw the same players
        // and the same mix.
        std::mt19937_64 random(static_cast<std::uint64_t>(k) * 1000003u + 17u);
        std::uniform_int_distribution<long> anyPlayer(0, options.players - 1);
        std::uniform_int_distribution<int> percent(0, 99);
        auto& mine = samples[static_cast<std::size_t>(k)];
        // The clients share out the request numbers by turns: with 32 clients, client 1 sends 1,
        // 33, 65 and so on. At 2000 a second these are due 0.5, 16.5 and 32.5 ms after the start.
        for (long j = k; j < total; j += options.clients) {
          // Worked out from the request's number and not from the previous reply, so a slow reply
          // does not push the timetable back.
          const auto due = start + std::chrono::nanoseconds(static_cast<long long>(1e9 * static_cast<double>(j) / options.rate));
          // Returns at once when the time has passed. A client that is late sends its requests
          // back to back, and the wait stays in their latency.
          std::this_thread::sleep_until(due);
          const long player = anyPlayer(random);
          // The draw runs from 0 to 99, so 20 gives about one save in five, 0 gives none and 100
          // gives saves alone.
          const bool save = percent(random) < options.savePercent;
          std::string body = "Name=" + PlayerName(player);
          if (save) {
            std::int64_t rating = 0;
            {
              std::lock_guard lock(ratingsMutex);
              auto& stored = ratings[static_cast<std::size_t>(player)];
              // Adds between 1 and 100 and stops at the highest rating allowed, where the value
              // then stays. The new rating is copied out so that the request is sent without
              // holding the lock.
              stored = std::min(stored + 1 + percent(random), RatingLimits::kDefaultMaxRating);
              rating = stored;
            }
            body += "&Rating=" + std::to_string(rating) + "&Key=" + PlayerKeyOf(player);
          }
          const auto result = client.Post(save ? "/save_rating.php" : "/load_rating.php", body,
                                          "application/x-www-form-urlencoded");
          const double ms = std::chrono::duration<double, std::milli>(Clock::now() - due).count();
          // Warm-up requests are sent like the others but leave no sample. A request without a
          // reply is recorded with status 0 and the time it took to fail.
          if (j >= warmupCount) mine.push_back({ms, save, result ? result->status : 0});
        }
      });
    }
    // After the joins no thread writes any more, so the samples can be read without a lock.
    for (auto& thread : threads) thread.join();
    // Runs until the last reply, less the warm-up. Servers that fall behind make it longer than
    // asked for: 40000 requests in 25 s print as 1600/s against 2000 offered.
    const double elapsed = std::chrono::duration<double>(Clock::now() - start).count() - options.warmup;

    std::vector<double> all, loads, saves;
    long failed = 0;
    std::map<int, long> failures;  // by status
    for (const auto& list : samples) {
      for (const auto& sample : list) {
        if (sample.status != 200) {
          ++failed;
          ++failures[sample.status];
        }
        // Failed requests stay in the latency figures, so a timeout raises p99 rather than
        // vanishing from it.
        all.push_back(sample.milliseconds);
        (sample.save ? saves : loads).push_back(sample.milliseconds);
      }
    }
    std::printf(
        "servers %d, players %ld, offered %.0f/s for %.0f s (%d%% saves): %zu requests in %.1f s = %.0f/s, %ld failed\n"
        "  all   p50 %.2f ms  p99 %.2f ms\n  loads p50 %.2f ms  p99 %.2f ms\n  saves p50 %.2f ms  p99 %.2f ms\n",
        options.servers, options.players, options.rate, options.seconds, options.savePercent, all.size(), elapsed,
        static_cast<double>(all.size()) / elapsed, failed, Percentile(all, 0.5), Percentile(all, 0.99),
        Percentile(loads, 0.5), Percentile(loads, 0.99), Percentile(saves, 0.5), Percentile(saves, 0.99));
    for (const auto& [status, count] : failures) {
      std::printf("  failed with %s: %ld\n", status == 0 ? "no reply" : ("status " + std::to_string(status)).c_str(), count);
    }
  } catch (const std::exception& error) {
    std::cerr << "sundown-rating-load-test: " << error.what() << "\n";
    // Signals all servers first and waits afterwards, so they shut down side by side; the wait
    // also collects their exit states and leaves no zombie processes.
    for (const auto& child : children) ::kill(child.pid, SIGTERM);
    for (const auto& child : children) ::waitpid(child.pid, nullptr, 0);
    return 1;
  }
  for (const auto& child : children) ::kill(child.pid, SIGTERM);
  for (const auto& child : children) ::waitpid(child.pid, nullptr, 0);
  return 0;
}
