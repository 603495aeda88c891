#pragma once

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/scene/FrameLoop.h"
#include "platform/http/HttpClient.h"
#include "support/LoopFixture.h"

// The frame loop with the HTTP client polled at the start of every frame, as the
// game runs it. Frames are paced like the headless driver's (no faster than real
// time while a request is out), so waits in game seconds are waits in real seconds.
class HttpLoop : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    HttpClient::Get().settings = HttpSettings{};
    FrameLoop::Get().AddFrameHook([] { HttpClient::Get().Poll(); });
  }
  void TearDown() override {
    HttpClient::Get().CancelAll();
    HttpClient::Get().settings = HttpSettings{};
    LoopFixture::TearDown();
  }

  // Runs frames until `done` holds or `seconds` of real time pass; returns the
  // number of frames run. Each frame is a whole frame of the game: nothing waits
  // for the network inside one.
  template <class Done>
  int RunUntil(Done done, double seconds = 10.0) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    int frames = 0;
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      FrameLoop::Get().RunFrame(kFrame);
      HttpClient::Get().WaitForActivity(16);
      ++frames;
    }
    return frames;
  }
};

// A self-signed certificate for 127.0.0.1, made with the openssl tool.
inline bool MakeSelfSignedCertificate(const std::filesystem::path& cert, const std::filesystem::path& key) {
  const std::string command = "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes -days 2"
                              " -subj /CN=127.0.0.1 -addext subjectAltName=IP:127.0.0.1 -keyout '" +
                              key.string() + "' -out '" + cert.string() + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}
