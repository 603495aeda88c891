#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Sequence.h"
#include "platform/scene/Contact.h"

class GameObject;
class Scene;
class Transform;

// The base of every behaviour. The scene calls these hooks; none of them is
// called while the component's object is inactive (see GameObject::SetActive).
//
// Order in one frame (FrameLoop::RunFrame):
//   Start of components that have not started (ordered by StartOrder(), then creation)
//   per physics step: FixedUpdate of every component, the physics step, then the
//     contacts and triggers of that step
//   Update of every component
//   due delayed calls, then timed sequences
//   LateUpdate of every component
//   removal of destroyed objects, a pending scene change
// Components run in creation order within each phase (by their object's creation,
// then by their place on the object).
//
// The phases visit only the components that can take part: the scene keeps a list
// per phase (see RunList). A component whose Update, LateUpdate or FixedUpdate is
// this class's own empty one is called once, then left out of that phase (so an
// override never calls the base class's hook).
//
// Hooks must not delete objects directly: Destroy() marks them and the scene
// removes them at the end of the frame.
class Component {
 public:
  Component();
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const;
  Scene& scene() const;

  // A disabled component gets no Start, Update, LateUpdate or FixedUpdate; it still
  // hears contacts and triggers while its object is active.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Enabled and its object active in the hierarchy.
  bool isActiveAndEnabled() const;

  // At creation: when the object first becomes active (at once for an active object).
  virtual void Awake() {}
  // When the component becomes active and enabled, and when it stops being so.
  virtual void OnEnable() {}
  virtual void OnDisable() {}
  // When the scene starts, or before the first frame of an object created later.
  virtual void Start() {}
  virtual void Update();
  virtual void LateUpdate();
  virtual void FixedUpdate();
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnCollisionExit(const Collision&) {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  // Once, when the component's object is removed or the scene unloads.
  virtual void OnDestroy() {}

  // Start runs for lower numbers first: the save manager builds its records
  // before any other component reads them.
  virtual int StartOrder() const { return 0; }

  // Delayed calls by method name. A component makes a method callable by name
  // with RegisterMethod, usually in its constructor.
  void RegisterMethod(std::string name, std::function<void()> method);
  // Calls the method after `seconds` of game time.
  void Invoke(std::string_view method, float seconds);
  // Calls it after `seconds`, then every `repeatSeconds`, until cancelled.
  void InvokeRepeating(std::string_view method, float seconds, float repeatSeconds);
  // Removes every pending call of that name.
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;
  // Calls a registered method now; false when the component has none of that name.
  // Scene data binds buttons and triggers to methods this way.
  bool CallByName(std::string_view method);

  // Starts a timed sequence owned by this component; its first step runs before
  // StartSequence returns. The returned id can stop it.
  int StartSequence(Sequence sequence);
  void StopSequence(int id);
  void StopAllSequences();
  bool IsSequenceRunning(int id) const;

  // Expires when the component is destroyed; Ref<T> and Instance<T> watch it.
  std::weak_ptr<const bool> LifeToken() const { return life_; }
  bool IsDestroyed() const { return life_ == nullptr; }

  // Used by the scene.
  void AdvanceTimers(double scaledSeconds);
  bool HasTimers() const { return !pendingCalls_.empty() || !sequences_.empty(); }
  // Where it runs within a phase: its object's creation, then its place on it.
  std::uint64_t runOrder() const { return runOrder_; }
  bool awakeCalled = false;
  bool startCalled = false;
  bool enableNotified = false;

 private:
  friend class GameObject;
  friend class Scene;
  // The phases a component may take part in, and the lists it is in.
  enum Phase : unsigned {
    kFixedUpdatePhase = 1u,
    kUpdatePhase = 2u,
    kLateUpdatePhase = 4u,
    kTimersPhase = 8u,
    kAllPhases = 15u,
  };
  // Tells the scene that something deciding the component's lists changed.
  void Review();
  void DropPhase(Phase phase);
  struct PendingCall {
    std::string method;
    double remainingSeconds;
    float repeatSeconds;  // below zero: once
    std::uint64_t setInFrame;  // a call set in a frame starts counting at the next one
    bool due;
  };
  struct RunningSequence {
    int id;
    std::unique_ptr<Sequence> sequence;
    bool stopped = false;
  };

  void MarkDestroyed();
  void CallMethod(const std::string& name);
  void RemoveFinishedSequences();

  GameObject* owner_ = nullptr;
  std::uint64_t runOrder_ = 0;
  unsigned hookedPhases_ = kAllPhases;  // a phase is dropped once its hook proves empty
  unsigned listedPhases_ = 0;
  bool awaitingStart_ = false;  // in the scene's list of components yet to start
  bool enabled_ = true;
  std::shared_ptr<const bool> life_;
  std::vector<std::pair<std::string, std::function<void()>>> methods_;
  std::vector<PendingCall> pendingCalls_;
  std::vector<RunningSequence> sequences_;
  int nextSequenceId_ = 1;
  int runningDepth_ = 0;
};
