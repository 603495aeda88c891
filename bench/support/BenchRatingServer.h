#pragma once

#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

#include "RatingServer.h"
#include "SqliteRatingStore.h"

// A rating server on loopback for a benchmark: a SQLite table in a temporary folder,
// no rate limit (a benchmark is one address), serving on its own thread until it is
// destroyed. `prepare` runs before the server starts, with the folder, the store and
// the options (fill the table, give a certificate).
struct BenchRatingServer {
  using Prepare = std::function<void(const std::filesystem::path& folder, SqliteRatingStore&, ServerOptions&)>;

  BenchRatingServer(const std::string& name, const Prepare& prepare) {
    std::string pattern = (std::filesystem::temp_directory_path() / (name + "-XXXXXX")).string();
    if (::mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    directory = pattern;
    store = std::make_unique<SqliteRatingStore>((directory / "ratings.db").string());
    ServerOptions options;
    options.port = 0;
    options.requestsPerSecond = 1e9;
    options.burst = 1e9;
    if (prepare) prepare(directory, *store, options);
    server = std::make_unique<RatingServer>(*store, options);
    std::string why;
    if (!server->Bind(why)) throw std::runtime_error(why);
    thread = std::thread([this] { server->Serve(); });
  }
  ~BenchRatingServer() {
    server->Stop();
    thread.join();
    server.reset();
    store.reset();
    std::filesystem::remove_all(directory);
  }
  BenchRatingServer(const BenchRatingServer&) = delete;
  BenchRatingServer& operator=(const BenchRatingServer&) = delete;

  std::filesystem::path directory;
  std::unique_ptr<SqliteRatingStore> store;
  std::unique_ptr<RatingServer> server;
  std::thread thread;
};
