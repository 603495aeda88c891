/*
 * Succeed and Fail store their outcome before calling Complete, and both do nothing when IsDone
 * already holds.
 */
#include "platform/http/HttpRequest.h"

#include <utility>

void HttpRequest::Succeed(long status, std::string text) {
  if (IsDone()) return;
  status_ = status;
  text_ = std::move(text);
  Complete();
}

void HttpRequest::Fail(long status, std::string error) {
  if (IsDone()) return;
  status_ = status;
  isError_ = true;
  error_ = std::move(error);
  Complete();
}
