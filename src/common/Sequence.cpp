/*
 * Drives coroutines from the frame loop. An awaiter stores a Wait in the coroutine's promise, Tick
 * tests that wait once a frame, and ResumeStep runs the body on to its next wait. All sequences
 * share one current frame number, which must be set before they are ticked so that new waits are
 * told apart from old ones.
 */
#include "common/Sequence.h"

#include <utility>

namespace {
std::uint64_t currentFrame = 0;
// Frame times are floats; sixty of them may add up to a hair under one second.
constexpr double kWaitEpsilon = 1e-6;
}  // namespace

void Sequence::SetCurrentFrame(std::uint64_t frame) { currentFrame = frame; }
std::uint64_t Sequence::CurrentFrame() { return currentFrame; }

Sequence::Sequence(Sequence&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), started_(other.started_) {}

Sequence& Sequence::operator=(Sequence&& other) noexcept {
  if (this != &other) {
    // Frees the coroutine being replaced; the self-assignment test above keeps this from
    // destroying the one about to be kept.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, nullptr);
    started_ = other.started_;
  }
  return *this;
}

Sequence::~Sequence() {
  if (handle_) handle_.destroy();
}

// An empty or moved-from sequence has no handle and counts as done, so Tick returns before
// touching its promise.
bool Sequence::IsDone() const { return !handle_ || handle_.done(); }

void Sequence::Start() {
  if (started_ || !handle_) return;
  started_ = true;
  ResumeStep();
}

void Sequence::ResumeStep() {
  // Cleared before resuming, because the body stores its next wait during resume(); clearing
  // afterwards would erase it.
  handle_.promise().wait = Wait{};
  handle_.resume();
  // Taken out of the promise so that it is thrown only once. The coroutine has already reached its
  // final suspend point, so IsDone() is true by then.
  if (auto error = std::exchange(handle_.promise().error, nullptr)) std::rethrow_exception(error);
}

void Sequence::Tick(double scaledSeconds) {
  if (!started_ || IsDone()) return;
  Wait& wait = handle_.promise().wait;
  if (wait.setInFrame == currentFrame) return;
  switch (wait.kind) {
    case Wait::Kind::None:
    case Wait::Kind::Frame:
      break;
    case Wait::Kind::Seconds:
      // A one-second wait set in frame 10 with steps of 0.25 goes 0.75, 0.5, 0.25, 0 and resumes
      // in frame 14.
      wait.remainingSeconds -= scaledSeconds;
      if (wait.remainingSeconds > kWaitEpsilon) return;
      break;
    case Wait::Kind::Condition:
      // An empty condition counts as met, as does a null operation below.
      if (wait.condition && !wait.condition()) return;
      break;
    case Wait::Kind::Operation:
      if (wait.operation && !wait.operation->IsDone()) return;
      break;
    case Wait::Kind::Child:
      // The parent ticks its child, so a child that ends in this tick lets the parent resume in
      // the same frame.
      wait.child->Tick(scaledSeconds);
      if (!wait.child->IsDone()) return;
      break;
  }
  ResumeStep();
}

Sequence::ChildAwaiter Sequence::operator co_await() && { return ChildAwaiter(std::move(*this)); }

void SequenceWait::await_suspend(Sequence::Handle handle) {
  wait_.setInFrame = currentFrame;
  handle.promise().wait = std::move(wait_);
}

bool Sequence::ChildAwaiter::await_suspend(Sequence::Handle handle) {
  child_->Start();
  // Returning false resumes the caller at once, so a child without waits costs no frame.
  if (child_->IsDone()) return false;
  Wait wait;
  wait.kind = Wait::Kind::Child;
  wait.child = child_;
  wait.setInFrame = currentFrame;
  handle.promise().wait = std::move(wait);
  return true;
}

SequenceWait WaitSeconds(float seconds) {
  Sequence::Wait wait;
  wait.kind = Sequence::Wait::Kind::Seconds;
  wait.remainingSeconds = seconds;
  return SequenceWait(std::move(wait));
}

SequenceWait NextFrame() {
  Sequence::Wait wait;
  wait.kind = Sequence::Wait::Kind::Frame;
  return SequenceWait(std::move(wait));
}

SequenceWait WaitUntil(std::function<bool()> condition) {
  Sequence::Wait wait;
  wait.kind = Sequence::Wait::Kind::Condition;
  wait.condition = std::move(condition);
  return SequenceWait(std::move(wait));
}

SequenceWait WaitFor(AsyncOperationPtr operation) {
  Sequence::Wait wait;
  wait.kind = Sequence::Wait::Kind::Operation;
  wait.operation = std::move(operation);
  return SequenceWait(std::move(wait));
}
