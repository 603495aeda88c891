/*
 * Puts the rating service behind HTTP or HTTPS. Bind checks the options, builds the server with
 * its limits and routes and takes the port; Serve then answers requests until Stop. A request
 * first passes the per-address limiter, then a POST route hands its body to a RatingService method
 * and copies the reply into the response. Handlers run on the server's pool threads and share one
 * service and one limiter.
 */
#include "RatingServer.h"

#include <httplib.h>

#include "RateLimiter.h"
#include "RatingService.h"

struct RatingServer::Impl {
  Impl(RatingStore& store, const ServerOptions& serverOptions)
      : options(serverOptions),
        service(store, serverOptions.limits),
        limiter(serverOptions.requestsPerSecond, serverOptions.burst) {}

  ServerOptions options;
  RatingService service;
  RateLimiter limiter;
  // Declared last so it is destroyed first: its handlers point at the service and the limiter.
  std::unique_ptr<httplib::Server> http;
};

RatingServer::RatingServer(RatingStore& store, const ServerOptions& options)
    : impl_(std::make_unique<Impl>(store, options)) {}

RatingServer::~RatingServer() { Stop(); }

bool RatingServer::IsLoopback(const std::string& host) {
  return host == "localhost" || host == "::1" || host.rfind("127.", 0) == 0;
}

bool RatingServer::Bind(std::string& why) {
  const ServerOptions& options = impl_->options;
  // One file is enough to ask for TLS, so half a pair is an error and never falls back to plain
  // HTTP.
  const bool tls = !options.certFile.empty() || !options.keyFile.empty();
  if (tls && (options.certFile.empty() || options.keyFile.empty())) {
    why = "--cert and --key go together";
    return false;
  }
  if (!tls && !IsLoopback(options.host)) {
    why = "plain HTTP is only served on a loopback address; give --cert and --key to listen on " + options.host;
    return false;
  }
  if (tls) {
    auto secure = std::make_unique<httplib::SSLServer>(options.certFile.c_str(), options.keyFile.c_str());
    if (!secure->is_valid()) {
      why = "cannot use the certificate " + options.certFile + " with the key " + options.keyFile;
      return false;
    }
    impl_->http = std::move(secure);
  } else {
    impl_->http = std::make_unique<httplib::Server>();
  }

  httplib::Server& http = *impl_->http;
  if (options.threads > 0) {
    const auto threads = static_cast<std::size_t>(options.threads);
    // Runs when listening starts, after Bind has returned, hence the copy of `threads`; the server
    // owns the queue it gets.
    http.new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
  }
  http.set_payload_max_length(options.maxBodyBytes);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(100);
  // An idle client gives its thread back soon: the pool is shared by everyone.
  http.set_keep_alive_timeout(2);
  http.set_tcp_nodelay(true);  // replies are small: no waiting for a full segment
  // The browser build posts from a page: its fetch may read a reply only when the
  // server lets any origin read it. The table is public and no cookie is involved.
  http.set_default_headers({{"Access-Control-Allow-Origin", "*"}});
  Impl* impl = impl_.get();
  http.set_pre_routing_handler([impl](const httplib::Request& request, httplib::Response& response) {
    // Unhandled lets routing go on. The limiter runs before routing, so requests for unknown paths
    // use up tokens too.
    if (impl->limiter.Allow(request.remote_addr)) return httplib::Server::HandlerResponse::Unhandled;
    response.status = 429;
    response.set_content("too many requests from this address\n", "text/plain; charset=utf-8");
    return httplib::Server::HandlerResponse::Handled;
  });
  auto endpoint = [&http, impl](const char* path, ServiceReply (RatingService::*handle)(std::string_view)) {
    http.Post(path, [impl, handle](const httplib::Request& request, httplib::Response& response) {
      ServiceReply reply;
      try {
        reply = (impl->service.*handle)(request.body);
      } catch (const std::exception&) {
        reply = {500, "the server could not store the request\n"};
      }
      response.status = reply.status;
      response.set_content(reply.text, reply.contentType.c_str());
    });
  };
  // Paths are regular expressions, so the dot is escaped.
  endpoint(R"(/create\.php)", &RatingService::Create);
  endpoint(R"(/save_rating\.php)", &RatingService::Save);
  endpoint(R"(/load_rating\.php)", &RatingService::Load);
  endpoint(R"(/place\.php)", &RatingService::Place);

  // Port 0 lets the system choose, and port_ then holds its choice. Either branch leaves -1 on
  // failure.
  if (options.port == 0) {
    port_ = http.bind_to_any_port(options.host);
  } else {
    port_ = http.bind_to_port(options.host, options.port) ? options.port : -1;
  }
  if (port_ <= 0) {
    why = "cannot listen on " + options.host + ":" + std::to_string(options.port);
    return false;
  }
  return true;
}

void RatingServer::Serve() {
  if (impl_->http) impl_->http->listen_after_bind();
}

void RatingServer::Stop() {
  if (impl_->http) impl_->http->stop();
}
