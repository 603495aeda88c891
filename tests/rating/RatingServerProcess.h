#pragma once

#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "rating/TestRatingDatabase.h"

// The real rating server, started as a child process on loopback for one test and
// stopped at the end. Port 0 lets the server take a free port, so tests run side
// by side; Restart keeps the port and the database. The database is the SQLite
// file at `db`, or the PostgreSQL database standing for it (TestRatingDatabase).
class RatingServerProcess final {
 public:
  RatingServerProcess(std::filesystem::path db, std::vector<std::string> extraArgs = {}, int port = 0)
      : db_(std::move(db)), extra_(std::move(extraArgs)) {
    Launch(port);
  }
  ~RatingServerProcess() { Stop(); }
  RatingServerProcess(const RatingServerProcess&) = delete;
  RatingServerProcess& operator=(const RatingServerProcess&) = delete;

  int port() const { return port_; }
  std::string base(const std::string& scheme = "http") const {
    return scheme + "://127.0.0.1:" + std::to_string(port_) + "/";
  }
  std::string url(const std::string& path) const { return base() + path; }

  void Stop() {
    if (pid_ <= 0) return;
    // At once, as a crash or a pulled plug would: its database must survive that.
    ::kill(pid_, SIGKILL);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
  }
  void Restart() {
    Stop();
    Launch(port_);
  }

  // Runs the server with these arguments and returns its exit code and stderr
  // (for options it must refuse).
  static int RunToExit(const std::vector<std::string>& args, std::string& errors) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::dup2(pipeFds[1], 2);
      ::close(pipeFds[0]);
      Exec(args);
    }
    ::close(pipeFds[1]);
    char buffer[512];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0) errors.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

 private:
  [[noreturn]] static void Exec(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    std::string binary = SUNDOWN_RATING_SERVER_BINARY;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (auto& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    ::execv(binary.c_str(), argv.data());
    ::_exit(127);
  }

  void Launch(int port) {
    std::vector<std::string> args{"--db", TestRatingDatabase::For(db_), "--port", std::to_string(port)};
    args.insert(args.end(), extra_.begin(), extra_.end());
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(pipeFds[1], 1);
      ::close(pipeFds[0]);
      Exec(args);
    }
    ::close(pipeFds[1]);
    // The server prints "listening on HOST:PORT" once it accepts connections.
    std::string line;
    char c = 0;
    while (::read(pipeFds[0], &c, 1) == 1 && c != '\n') line += c;
    ::close(pipeFds[0]);
    const auto colon = line.rfind(':');
    if (line.rfind("listening on ", 0) != 0 || colon == std::string::npos) {
      Stop();
      throw std::runtime_error("the rating server did not start: " + line);
    }
    port_ = std::stoi(line.substr(colon + 1));
  }

  std::filesystem::path db_;
  std::vector<std::string> extra_;
  pid_t pid_ = -1;
  int port_ = 0;
};
