// The rating server's load endpoint with 100 000 players: requests per second and
// the 99th-percentile latency of a load over HTTP on loopback, and the storage
// query behind it.
//
//   build/bench/rating_load_bench
//
// The server runs in this process on its own threads, exactly as the
// sundown-rating-server program runs it; clients use keep-alive connections, as
// the game's HTTP client does.

#include <benchmark/benchmark.h>
#include <httplib.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <random>
#include <thread>
#include <vector>

#include "PlayerKey.h"
#include "support/BenchRatingServer.h"

namespace {

constexpr int kPlayers = 100000;

// One server with a full table for the whole program.
struct LoadedServer {
  LoadedServer()
      : rating("sundown-rating-bench", [](const std::filesystem::path&, SqliteRatingStore& store, ServerOptions&) {
          std::mt19937 random(7);
          std::uniform_int_distribution<int> rating(0, static_cast<int>(RatingLimits::kDefaultMaxRating));
          std::vector<StoredPlayer> players;
          players.reserve(kPlayers);
          const std::string keyHash = PlayerKey::Hash(PlayerKey::Generate());
          for (int i = 0; i < kPlayers; ++i) {
            players.push_back({"Player" + std::to_string(i), i % 40, rating(random), keyHash});
          }
          store.CreateMany(players);
        }) {}
  BenchRatingServer rating;
};

LoadedServer& Server() {
  static LoadedServer server;
  return server;
}

void BM_LoadEndpoint(benchmark::State& state) {
  LoadedServer& loaded = Server();
  httplib::Client client("127.0.0.1", loaded.rating.server->port());
  client.set_keep_alive(true);
  client.set_tcp_nodelay(true);
  std::vector<double> latencies;
  std::size_t bytes = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    auto reply = client.Post("/load_rating.php", "Name=Player42", "application/x-www-form-urlencoded");
    latencies.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    if (!reply || reply->status != 200) {
      state.SkipWithError("the load failed");
      break;
    }
    bytes = reply->body.size();
  }
  if (latencies.empty()) return;
  std::sort(latencies.begin(), latencies.end());
  state.counters["requests_per_s"] = benchmark::Counter(static_cast<double>(latencies.size()), benchmark::Counter::kIsRate);
  state.counters["p99_ms"] = benchmark::Counter(latencies[latencies.size() * 99 / 100], benchmark::Counter::kAvgThreads);
  state.counters["reply_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgThreads);
}
BENCHMARK(BM_LoadEndpoint)->Threads(1)->Threads(4)->Threads(8)->UseRealTime()->MinTime(2.0);

// The query a load runs when the table changed since the last one: the best 1000
// of 100 000 players.
void BM_TopPlayersQuery(benchmark::State& state) {
  LoadedServer& loaded = Server();
  for (auto _ : state) benchmark::DoNotOptimize(loaded.rating.store->Top(1000));
}
BENCHMARK(BM_TopPlayersQuery)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
