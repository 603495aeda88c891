#pragma once

#include <memory>
#include <string>

#include "common/AsyncOperation.h"

// One HTTP exchange in flight or finished. The client completes it on the main
// thread during a frame; a timed sequence waits for it with WaitFor(request).
//
// A request ends in exactly one of two ways: `isError()` with `error()` saying why
// (no connection, TLS refused, timeout, reply too large, a status outside 2xx), or
// success with the reply's body in `text()`. A server's error page is never a
// success: its status makes it an error.
class HttpRequest final : public AsyncOperation {
 public:
  bool isError() const { return isError_; }
  const std::string& error() const { return error_; }
  const std::string& text() const { return text_; }
  // The reply's HTTP status; 0 when none arrived.
  long status() const { return status_; }

  // Called by the client that owns the exchange.
  void Succeed(long status, std::string text);
  void Fail(long status, std::string error);

 private:
  bool isError_ = false;
  std::string error_;
  std::string text_;
  long status_ = 0;
};

using HttpRequestPtr = std::shared_ptr<HttpRequest>;
