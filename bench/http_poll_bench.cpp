// How long one frame's HttpClient::Poll takes while rating requests run against a
// TLS server on loopback. The figure that matters is the slowest Poll, time taken
// from a frame; it falls on the first request (handshake, trust store). Two trust
// set-ups: the game's own (the system's hashed roots plus the server's
// certificate) and, for comparison, one bundle file as large as the system's.
//
//   build/bench/http_poll_bench

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "RatingServer.h"
#include "SqliteRatingStore.h"
#include "platform/http/HttpClient.h"

namespace {

struct TlsServer {
  TlsServer() {
    std::string pattern = (std::filesystem::temp_directory_path() / "sundown-poll-bench-XXXXXX").string();
    directory = ::mkdtemp(pattern.data());
    const std::string cert = (directory / "server.pem").string();
    const std::string key = (directory / "server.key").string();
    const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                                " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key +
                                "' -out '" + cert + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed");
    // The system's trust store plus the server's certificate: as much to load as a
    // real server's check.
    this->cert = cert;
    trust = (directory / "trust.pem").string();
    std::ofstream out(trust);
    out << std::ifstream("/etc/ssl/certs/ca-certificates.crt").rdbuf() << std::ifstream(cert).rdbuf();
    out.close();
    store = std::make_unique<SqliteRatingStore>((directory / "ratings.db").string());
    ServerOptions options;
    options.port = 0;
    options.certFile = cert;
    options.keyFile = key;
    options.requestsPerSecond = 1e9;
    options.burst = 1e9;
    server = std::make_unique<RatingServer>(*store, options);
    std::string why;
    if (!server->Bind(why)) throw std::runtime_error(why);
    thread = std::thread([this] { server->Serve(); });
  }
  ~TlsServer() {
    server->Stop();
    thread.join();
    server.reset();
    store.reset();
    std::filesystem::remove_all(directory);
  }
  std::filesystem::path directory;
  std::string cert;
  std::string trust;
  std::unique_ptr<SqliteRatingStore> store;
  std::unique_ptr<RatingServer> server;
  std::thread thread;
};

void BM_PollDuringTlsRequests(benchmark::State& state) {
  static TlsServer server;
  HttpClient& client = HttpClient::Get();
  client.settings.caFile = state.range(0) == 0 ? server.cert : server.trust;
  const std::string url = "https://127.0.0.1:" + std::to_string(server.server->port()) + "/load_rating.php";
  std::vector<double> polls;
  double firstRequestMax = 0.0;
  bool first = true;
  for (auto _ : state) {
    const auto request = client.PostForm(url, {{"Name", "Marta"}});
    while (!request->IsDone()) {
      const auto start = std::chrono::steady_clock::now();
      client.Poll();
      polls.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
      if (first) firstRequestMax = std::max(firstRequestMax, polls.back());
      client.WaitForActivity(16);
    }
    first = false;
    if (request->isError()) {
      state.SkipWithError(request->error().c_str());
      break;
    }
  }
  if (polls.empty()) return;
  std::sort(polls.begin(), polls.end());
  state.counters["first_request_poll_max_ms"] = firstRequestMax;
  state.counters["polls"] = static_cast<double>(polls.size());
  state.counters["poll_p50_ms"] = polls[polls.size() / 2];
  state.counters["poll_p99_ms"] = polls[polls.size() * 99 / 100];
  state.counters["poll_max_ms"] = polls.back();
}
// Arg 0: the game's trust set-up; 1: one large bundle file. Each in a fresh
// process, since the client keeps connections and the loaded store:
//   http_poll_bench --benchmark_filter=/0/   and   --benchmark_filter=/1/
BENCHMARK(BM_PollDuringTlsRequests)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(200);

}  // namespace

BENCHMARK_MAIN();
