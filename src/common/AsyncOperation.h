#pragma once

#include <memory>

// Something that finishes later on the main thread: a scene load, an HTTP reply,
// a service's start-up. Timed sequences can wait on it (co_await WaitFor(op)).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool IsDone() const { return done_; }
  float Progress() const { return done_ ? 1.0f : progress_; }

  // Called by the service that owns the operation, on the main thread.
  void SetProgress(float progress) { progress_ = progress; }
  void Complete() { done_ = true; }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;
