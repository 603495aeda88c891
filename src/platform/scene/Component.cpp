/*
 * Holds a component's enabled flag, named methods, delayed calls and timed sequences, and tells
 * the scene through Review about changes that affect its phase lists. AdvanceTimers counts down
 * pendingCalls_ first and ticks sequences_ after them. Hooks, named methods and sequences may call
 * back into the component while it is iterating, so due calls are searched afresh after each one
 * and sequences are erased only when runningDepth_ is zero. MarkDestroyed empties life_, after
 * which Invoke, InvokeRepeating and StartSequence refuse new work.
 */
#include "platform/scene/Component.h"

#include <algorithm>

#include "common/Log.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {
// A call within a microsecond of zero counts as due, so rounding from repeated subtraction does
// not delay it by a frame.
constexpr double kTimerEpsilon = 1e-6;
}

Component::Component() : life_(std::make_shared<const bool>(true)) {}

Component::~Component() = default;

Transform& Component::transform() const { return owner_->transform(); }
Scene& Component::scene() const { return owner_->scene(); }

// The empty hooks: a component without its own leaves the phase for good.
void Component::Update() { DropPhase(kUpdatePhase); }
void Component::LateUpdate() { DropPhase(kLateUpdatePhase); }
void Component::FixedUpdate() { DropPhase(kFixedUpdatePhase); }

void Component::DropPhase(Phase phase) {
  hookedPhases_ &= ~static_cast<unsigned>(phase);
  Review();
}

void Component::Review() {
  // owner_ is null until GameObject::Attach sets it, so a call queued in a constructor has no
  // scene to tell yet.
  if (owner_) owner_->scene().Review(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  Review();
  if (!owner_ || !owner_->activeInHierarchy() || !awakeCalled || IsDestroyed()) return;
  if (enabled_ && !enableNotified) {
    // Set before the hook runs, so an OnEnable that disables the component again still gets its
    // matching OnDisable.
    enableNotified = true;
    OnEnable();
  } else if (!enabled_ && enableNotified) {
    enableNotified = false;
    OnDisable();
  }
}

void Component::RegisterMethod(std::string name, std::function<void()> method) {
  for (auto& [known, callable] : methods_) {
    if (known == name) {
      callable = std::move(method);
      return;
    }
  }
  methods_.emplace_back(std::move(name), std::move(method));
}

void Component::Invoke(std::string_view method, float seconds) {
  if (IsDestroyed()) return;
  pendingCalls_.push_back({std::string(method), seconds, -1.0f, Sequence::CurrentFrame(), false});
  Review();
}

void Component::InvokeRepeating(std::string_view method, float seconds, float repeatSeconds) {
  if (IsDestroyed()) return;
  // A negative repeat would mean "once", hence the clamp; a repeat of 0 runs the method once per
  // frame.
  pendingCalls_.push_back({std::string(method), seconds, std::max(repeatSeconds, 0.0f), Sequence::CurrentFrame(), false});
  Review();
}

void Component::CancelInvoke(std::string_view method) {
  std::erase_if(pendingCalls_, [&](const PendingCall& call) { return call.method == method; });
}

void Component::CancelInvoke() { pendingCalls_.clear(); }

bool Component::IsInvoking(std::string_view method) const {
  return std::any_of(pendingCalls_.begin(), pendingCalls_.end(),
                     [&](const PendingCall& call) { return call.method == method; });
}

bool Component::CallByName(std::string_view method) {
  for (const auto& [known, callable] : methods_) {
    if (known == method) {
      callable();
      return true;
    }
  }
  return false;
}

void Component::CallMethod(const std::string& name) {
  for (const auto& [known, callable] : methods_) {
    if (known == name) {
      callable();
      return;
    }
  }
  Log::Warning(owner_->name + ": no method named " + name + " for a delayed call");
}

int Component::StartSequence(Sequence sequence) {
  if (IsDestroyed() || !sequence.IsValid()) return 0;
  const int id = nextSequenceId_++;
  auto owned = std::make_unique<Sequence>(std::move(sequence));
  // Start may add another sequence and reallocate sequences_; the Sequence itself is on the heap,
  // so this pointer stays valid.
  Sequence* raw = owned.get();
  sequences_.push_back({id, std::move(owned), false});
  ++runningDepth_;
  raw->Start();
  --runningDepth_;
  RemoveFinishedSequences();
  Review();
  return id;
}

void Component::StopSequence(int id) {
  for (auto& running : sequences_) {
    if (running.id == id) running.stopped = true;
  }
  RemoveFinishedSequences();
}

void Component::StopAllSequences() {
  for (auto& running : sequences_) running.stopped = true;
  RemoveFinishedSequences();
}

bool Component::IsSequenceRunning(int id) const {
  return std::any_of(sequences_.begin(), sequences_.end(), [&](const RunningSequence& running) {
    return running.id == id && !running.stopped && !running.sequence->IsDone();
  });
}

void Component::RemoveFinishedSequences() {
  // A sequence may stop itself or its siblings while one of them is running; its
  // frame is destroyed only once no sequence of this component is on the stack.
  if (runningDepth_ > 0) return;
  std::erase_if(sequences_, [](const RunningSequence& running) {
    return running.stopped || running.sequence->IsDone();
  });
}

void Component::AdvanceTimers(double scaledSeconds) {
  const std::uint64_t frame = Sequence::CurrentFrame();

  // Delayed calls: find every call due this frame first, then call them one by one,
  // so a call that cancels another due call (or adds new ones) is honoured.
  for (auto& call : pendingCalls_) {
    if (call.setInFrame == frame) continue;
    call.remainingSeconds -= scaledSeconds;
    call.due = call.remainingSeconds <= kTimerEpsilon;
  }
  for (;;) {
    auto due = std::find_if(pendingCalls_.begin(), pendingCalls_.end(), [](const PendingCall& c) { return c.due; });
    if (due == pendingCalls_.end() || IsDestroyed()) break;
    due->due = false;
    // Copied because the entry may be erased below, and the method may change pendingCalls_ while
    // it runs.
    const std::string method = due->method;
    if (due->repeatSeconds < 0.0f) {
      pendingCalls_.erase(due);
    } else {
      // Adding keeps the overshoot: with a 0.5 s repeat, a call 0.1 s late stands at -0.1 and is
      // next due in 0.4 s.
      due->remainingSeconds += due->repeatSeconds;
    }
    CallMethod(method);
  }

  ++runningDepth_;
  // By index, since a tick may start a sequence and grow the vector.
  for (std::size_t i = 0; i < sequences_.size() && !IsDestroyed(); ++i) {
    if (sequences_[i].stopped) continue;
    sequences_[i].sequence->Tick(scaledSeconds);
  }
  --runningDepth_;
  RemoveFinishedSequences();
}

void Component::MarkDestroyed() {
  // Reset first, so anything run while the sequences are torn down already sees the component as
  // destroyed. A sequence that is running now is removed later, once runningDepth_ is back to
  // zero.
  life_.reset();
  pendingCalls_.clear();
  for (auto& running : sequences_) running.stopped = true;
  RemoveFinishedSequences();
  Review();
}
