#pragma once

// The http room (platform/http): requests to the rating server. HttpClient (below),
// the main class, sends form POSTs with libcurl without holding up a frame
// (HttpClientWeb.cpp through the browser's fetch instead); HttpRequest is one
// request's state as the game polls it, HttpAddress checks an address. libcurl
// stays in HttpClient.cpp.

#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/http/HttpRequest.h"

// Form fields in the order they are sent: name=value pairs, URL-encoded by the client.
using FormFields = std::vector<std::pair<std::string, std::string>>;

// Limits and trust of every request; the defaults suit a phone on a slow line.
struct HttpSettings {
  long connectTimeoutMs = 8000;   // TCP and TLS set-up
  long totalTimeoutMs = 20000;    // the whole exchange, set-up included
  // A longer reply is an error, not a truncated text. A reply is read within one
  // frame: 256 KiB of rating table parse in about 9 ms here (1 MiB: 35 ms).
  std::size_t maxReplyBytes = 256u << 10;
  // A PEM file of certificates trusted in addition to the system's (a self-hosted
  // server's own certificate). Empty: the system's trust store only.
  std::string caFile;
};

// The game's HTTP client: form POSTs run side by side on the main thread and never
// block a frame. Poll() is called once at the start of every frame; it moves every
// exchange on as far as it can without waiting and completes the finished ones.
//
// Safety rules that no caller can turn off: TLS peer and host names are always
// verified; only https addresses are accepted, plain http only to a loopback
// address (a server on the same machine); redirects are not followed.
class HttpClient final {
 public:
  static HttpClient& Get();
  ~HttpClient();
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  HttpSettings settings;

  // Starts a POST of the URL-encoded fields. A refused address completes the
  // request at once as an error; otherwise it completes in a later Poll().
  HttpRequestPtr PostForm(const std::string& url, const FormFields& fields);

  void Poll();
  // Exchanges started and not yet completed.
  int InFlight() const;
  // Sleeps until network activity or `milliseconds` pass, only while exchanges are
  // in flight. For the headless driver, which runs frames faster than real time and
  // paces them so a script's game seconds are worth as much as a player's.
  void WaitForActivity(int milliseconds);
  // Abandons every exchange; each completes as an error "cancelled". A finished
  // session calls it so its requests never complete in the next one.
  void CancelAll();

  // Whether the address may be requested, and why not (for the error text).
  static bool IsAllowedUrl(const std::string& url, std::string& why);

 private:
  HttpClient();
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

namespace Http {
// The URL-encoded form body of the fields, in order ("a=1&b=x%20y").
std::string EncodeForm(const FormFields& fields);
}  // namespace Http
