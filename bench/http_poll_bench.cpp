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

#include "support/BenchRatingServer.h"
#include "platform/http/HttpClient.h"

namespace {

// A TLS server with a fresh certificate, and a trust file of the system's roots plus
// that certificate: as much to load as a real server's check.
struct TlsServer {
  TlsServer()
      : rating("sundown-poll-bench", [this](const std::filesystem::path& folder, SqliteRatingStore&,
                                            ServerOptions& options) {
          cert = (folder / "server.pem").string();
          const std::string key = (folder / "server.key").string();
          const std::string command =
              "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
              " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" + key + "' -out '" + cert +
              "' >/dev/null 2>&1";
          if (std::system(command.c_str()) != 0) throw std::runtime_error("openssl failed");
          trust = (folder / "trust.pem").string();
          std::ofstream out(trust);
          out << std::ifstream("/etc/ssl/certs/ca-certificates.crt").rdbuf() << std::ifstream(cert).rdbuf();
          options.certFile = cert;
          options.keyFile = key;
        }) {}
  std::string cert;
  std::string trust;
  BenchRatingServer rating;
};

void BM_PollDuringTlsRequests(benchmark::State& state) {
  static TlsServer server;
  HttpClient& client = HttpClient::Get();
  client.settings.caFile = state.range(0) == 0 ? server.cert : server.trust;
  const std::string url = "https://127.0.0.1:" + std::to_string(server.rating.server->port()) + "/load_rating.php";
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
