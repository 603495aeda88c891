#pragma once

#include <httplib.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

// A stand-in server on loopback that answers every POST with whatever a test
// scripts: broken tables, error pages, slow or huge replies. For replies the real
// server never gives.
class ScriptedServer final {
 public:
  using Script = std::function<void(const httplib::Request&, httplib::Response&)>;

  explicit ScriptedServer(Script script) : script_(std::move(script)) {
    server_.Post(".*", [this](const httplib::Request& request, httplib::Response& response) {
      ++requests_;
      {
        std::lock_guard lock(mutex_);
        lastBody_ = request.body;
      }
      script_(request, response);
    });
    // One request per connection, so stopping never waits for an idle client.
    server_.set_keep_alive_max_count(1);
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // Stopping a server that has not begun to listen would not stop it.
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ScriptedServer() {
    server_.stop();
    thread_.join();
  }
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;

  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  int requests() const { return requests_; }
  std::string lastBody() const {
    std::lock_guard lock(mutex_);
    return lastBody_;
  }

 private:
  Script script_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<int> requests_{0};
  mutable std::mutex mutex_;
  std::string lastBody_;
};
