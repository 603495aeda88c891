#pragma once

#include <memory>
#include <string>

#include "RatingLimits.h"

class RatingStore;

// How the server listens and what it accepts (the command line fills it).
struct ServerOptions {
  std::string host = "127.0.0.1";
  int port = 8443;               // 0: any free port, printed at start
  std::string certFile;          // with keyFile: TLS; without: plain HTTP, loopback only
  std::string keyFile;
  RatingLimits limits;
  std::size_t maxBodyBytes = 4096;
  double requestsPerSecond = 10.0;  // per client address
  double burst = 30.0;
  // Threads serving connections; a kept-alive connection holds one while it is
  // open, so a load balancer's pool of connections needs at least as many.
  // 0: cpp-httplib's default (the machine's cores, at least 8).
  int threads = 0;
};

// The rating server: the three endpoints over HTTP or HTTPS, in front of a store.
class RatingServer final {
 public:
  RatingServer(RatingStore& store, const ServerOptions& options);
  ~RatingServer();
  RatingServer(const RatingServer&) = delete;
  RatingServer& operator=(const RatingServer&) = delete;

  // False with `why` filled when the options are refused or the address is busy.
  bool Bind(std::string& why);
  int port() const { return port_; }
  // Serves until Stop(); call after Bind.
  void Serve();
  void Stop();

  static bool IsLoopback(const std::string& host);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  int port_ = 0;
};
