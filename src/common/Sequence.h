#pragma once

#include "common/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "common/AsyncOperation.h"

// A timed sequence: a C++20 coroutine that waits game seconds, one frame, a
// condition, an asynchronous operation or another sequence, and then resumes.
//
//   Sequence Blink(Light& light) {
//     light.on = true;                 // runs at once when the sequence starts
//     co_await WaitSeconds(0.5f);      // game time: stops while the time scale is 0
//     light.on = false;
//   }
//
// A sequence belongs to a component (Component::StartSequence) and is ticked once
// per frame while the component's object is active; it dies with the component.
// A wait set during frame N starts counting at frame N + 1, so "one frame" always
// means the next frame and seconds never include the frame that set them.
//
// Coroutine rules that bite with g++ 12: a capturing lambda that is a coroutine
// dangles its captures, so pass values as parameters; awaiters are made by the
// factory functions below, never as aggregates.
class Sequence final {
 public:
  struct promise_type;
  using Handle = coro::coroutine_handle<promise_type>;

  // What the sequence waits for between two of its steps.
  struct Wait {
    enum class Kind { None, Seconds, Frame, Condition, Operation, Child };
    Kind kind = Kind::None;
    double remainingSeconds = 0.0;
    std::function<bool()> condition;
    AsyncOperationPtr operation;
    std::shared_ptr<Sequence> child;
    std::uint64_t setInFrame = 0;
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;

    Sequence get_return_object() { return Sequence(Handle::from_promise(*this)); }
    // Suspended until Start(), so the owner decides when the first step runs.
    coro::suspend_always initial_suspend() noexcept { return {}; }
    coro::suspend_always final_suspend() noexcept { return {}; }
    void return_void() noexcept {}
    void unhandled_exception() noexcept { error = std::current_exception(); }
  };

  Sequence() = default;
  Sequence(Sequence&& other) noexcept;
  Sequence& operator=(Sequence&& other) noexcept;
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;
  ~Sequence();

  // Runs the first step, up to the first wait. Calling it twice does nothing.
  void Start();
  // Advances by one frame of scaled game time (seconds). Resumes the sequence
  // when its wait is over. An exception thrown by the sequence is rethrown here.
  void Tick(double scaledSeconds);

  bool IsStarted() const { return started_; }
  bool IsDone() const;
  bool IsValid() const { return static_cast<bool>(handle_); }

  // co_await another sequence: it starts at once, the caller resumes when it ends.
  class ChildAwaiter;
  ChildAwaiter operator co_await() &&;

  // The frame the loop is running; set by the frame loop once per frame.
  static void SetCurrentFrame(std::uint64_t frame);
  static std::uint64_t CurrentFrame();

 private:
  explicit Sequence(Handle handle) : handle_(handle) {}
  void ResumeStep();

  Handle handle_;
  bool started_ = false;
};

// The awaiter behind every wait; made only by the functions below.
class SequenceWait final {
 public:
  explicit SequenceWait(Sequence::Wait wait) : wait_(std::move(wait)) {}
  bool await_ready() const noexcept { return false; }
  void await_suspend(Sequence::Handle handle);
  void await_resume() const noexcept {}

 private:
  Sequence::Wait wait_;
};

class Sequence::ChildAwaiter final {
 public:
  explicit ChildAwaiter(Sequence child) : child_(std::make_shared<Sequence>(std::move(child))) {}
  bool await_ready() const noexcept { return false; }
  // Starts the child; does not suspend when the child finished in its first step.
  bool await_suspend(Sequence::Handle handle);
  void await_resume() const noexcept {}

 private:
  std::shared_ptr<Sequence> child_;
};

// Waits this many seconds of game time (scaled; nothing passes while paused).
SequenceWait WaitSeconds(float seconds);
// Waits until the next frame.
SequenceWait NextFrame();
// Checks the condition once a frame, from the next frame on, and resumes when it holds.
SequenceWait WaitUntil(std::function<bool()> condition);
// Resumes once the operation is done (checked once a frame).
SequenceWait WaitFor(AsyncOperationPtr operation);
