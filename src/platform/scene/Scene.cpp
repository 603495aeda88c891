/*
 * Keeps the objects of one scene and runs the frame's phases over them. Components reach the run
 * lists through Review, which compares what a component should receive now with where it is
 * listed; RunStarts must first mark it started before it can enter the update lists. Destroying is
 * done in two steps: Destroy marks an object, and FlushDestroyed later takes it out, runs its
 * OnDestroy hooks and frees it. Hooks can change the scene while it is being walked, so loops go
 * by index, over copies, or through RunList.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "common/Log.h"

namespace {
// Absorbs rounding left by repeated subtraction. A delay of 0.3 less three passes of 0.1 leaves
// about 0.00000001 rather than zero, and still counts as due on the third pass.
constexpr double kTimerEpsilon = 1e-6;
TemplateBuilder& CurrentTemplateBuilder() {
  static TemplateBuilder builder;
  return builder;
}
}  // namespace

int Scene::unloadDepth_ = 0;

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  // Raised before any hook runs and lowered after the objects are freed, so CreateObject cannot
  // grow objects_ during the loops below.
  ++unloadDepth_;
  // Index loops throughout: the hooks run here may not add objects (refused), but
  // they may add components to their own object.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]->IsDestroyed()) objects_[i]->MarkDestroyed();
  }
  // A second pass, so each OnDestroy finds all the scene's objects already marked. Objects
  // destroyed earlier but not yet flushed are still in objects_ and get their OnDestroy here.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    const auto& components = objects_[i]->components();
    for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnDestroy();
  }
  // Physics first: its bodies belong to components that are about to go.
  physics_.reset();
  objects_.clear();
  refused_.clear();
  --unloadDepth_;
}

void Scene::SetTemplateBuilder(TemplateBuilder builder) { CurrentTemplateBuilder() = std::move(builder); }

void Scene::BeginBuild() { ++buildDepth_; }

void Scene::EndBuild() {
  if (buildDepth_ > 0) --buildDepth_;
  // Only the outermost EndBuild awakens: with two nested builds the first call takes the depth
  // from 2 to 1 and does nothing more.
  if (buildDepth_ == 0) AwakenPending();
}

void Scene::AwakenPending() {
  // Awakening may append objects and reallocate objects_, which would break iterators. The
  // reference below stays good because the vector holds pointers, and appended objects are reached
  // by this same loop.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if (!object.IsDestroyed() && object.activeInHierarchy()) object.NotifyComponents();
  }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (IsUnloading()) {
    Log::Error("object \"" + name + "\" asked for while a scene unloads: refused");
    // The caller gets a reference, so the refused object needs an owner that outlasts this call.
    refused_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    refused_.back()->MarkDestroyed();
    return *refused_.back();
  }
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
  // The new object keeps its local values, so it starts at the parent's own place rather than at
  // the world origin.
  if (parent) object.transform().SetParent(&parent->transform(), false);
  return object;
}

GameObject* Scene::Instantiate(std::string_view templateName, Vec2 position, float rotation) {
  if (IsUnloading()) {
    Log::Error("template \"" + std::string(templateName) + "\" asked for while a scene unloads: refused");
    return nullptr;
  }
  const TemplateBuilder& builder = CurrentTemplateBuilder();
  GameObject* made = builder ? builder(*this, templateName, position, rotation) : nullptr;
  if (!made) Log::Error("no template named \"" + std::string(templateName) + "\"");
  return made;
}

void Scene::Destroy(GameObject* object, float delaySeconds) {
  if (!object || object->IsDestroyed()) return;
  if (delaySeconds > 0.0f) {
    // Held by Ref, so an object destroyed some other way before its time simply drops out of the
    // list in RunTimers.
    delayedDestroys_.push_back({Ref<GameObject>(object), delaySeconds});
    return;
  }
  // Only marks: the memory stays until FlushDestroyed, so a component may destroy its own object
  // and still return from its callback.
  object->MarkDestroyed();
  hasDestroyed_ = true;
}

GameObject* Scene::Find(std::string_view objectName) const {
  for (const auto& object : objects_) {
    if (!object->IsDestroyed() && object->activeInHierarchy() && object->name == objectName) return object.get();
  }
  return nullptr;
}

GameObject* Scene::FindIncludingInactive(std::string_view objectName) const {
  for (const auto& object : objects_) {
    if (!object->IsDestroyed() && object->name == objectName) return object.get();
  }
  return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
  for (const auto& object : objects_) {
    if (!object->IsDestroyed() && object->activeInHierarchy() && object->tag == tag) return object.get();
  }
  return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> found;
  for (const auto& object : objects_) {
    if (!object->IsDestroyed() && object->activeInHierarchy() && object->tag == tag) found.push_back(object.get());
  }
  return found;
}

std::vector<GameObject*> Scene::Objects() const {
  std::vector<GameObject*> live;
  for (const auto& object : objects_) {
    if (!object->IsDestroyed()) live.push_back(object.get());
  }
  return live;
}

namespace {
// Awake, not destroyed, and on an active object that is not destroyed.
bool Live(const Component& component) {
  const GameObject& owner = component.gameObject();
  return component.awakeCalled && !component.IsDestroyed() && !owner.IsDestroyed() && owner.activeInHierarchy();
}
}  // namespace

RunList& Scene::ListOf(unsigned phase) {
  switch (phase) {
    case Component::kFixedUpdatePhase:
      return fixedUpdates_;
    case Component::kUpdatePhase:
      return updates_;
    case Component::kLateUpdatePhase:
      return lateUpdates_;
    default:
      return timers_;
  }
}

// Brings the lists in line with the component's present state. Phases are single bits, so the
// exclusive-or leaves just the differences: listed for updates and now wanting updates and timers,
// it is inserted into the timer list alone. Calling it again without a change does nothing.
void Scene::Review(Component& component) {
  const bool live = Live(component);
  unsigned wanted = 0;
  if (live && component.enabled() && component.startCalled) {
    wanted |= component.hookedPhases_ & (Component::kFixedUpdatePhase | Component::kUpdatePhase | Component::kLateUpdatePhase);
  }
  // Disabled components keep their timers; inactive objects freeze theirs.
  if (live && component.HasTimers()) wanted |= Component::kTimersPhase;
  const unsigned changed = wanted ^ component.listedPhases_;
  for (unsigned phase = 1; phase <= Component::kTimersPhase; phase <<= 1) {
    if ((changed & phase) == 0) continue;
    if ((wanted & phase) != 0) {
      ListOf(phase).Insert(component);
    } else {
      ListOf(phase).Remove(component);
    }
  }
  component.listedPhases_ = wanted;
  // Disabled components are queued too, and RunStarts passes over them until they are enabled. The
  // flag keeps a component from being queued twice.
  if (live && !component.startCalled && !component.awaitingStart_) {
    component.awaitingStart_ = true;
    awaitingStart_.push_back(&component);
  }
}

void Scene::Forget(Component& component) {
  for (unsigned phase = 1; phase <= Component::kTimersPhase; phase <<= 1) {
    if ((component.listedPhases_ & phase) != 0) ListOf(phase).Remove(component);
  }
  component.listedPhases_ = 0;
  if (component.awaitingStart_) {
    std::erase(awaitingStart_, &component);
    component.awaitingStart_ = false;
  }
}

void Scene::RunStarts() {
  if (buildFailed_) return;
  // Starts may create objects whose Start must also run before the first frame.
  for (int pass = 0; pass < 16; ++pass) {
    // Those started, gone or switched off leave (Review brings them back).
    std::erase_if(awaitingStart_, [](Component* component) {
      if (!component->startCalled && Live(*component)) return false;
      component->awaitingStart_ = false;
      return true;
    });
    // A copy, because a Start can add to awaitingStart_ through Review.
    std::vector<Component*> pending;
    for (Component* component : awaitingStart_) {
      if (component->enabled()) pending.push_back(component);
    }
    if (pending.empty()) break;
    // In creation order within each StartOrder, as a walk over the objects finds them.
    std::sort(pending.begin(), pending.end(), [](const Component* a, const Component* b) {
      const int orderA = a->StartOrder();
      const int orderB = b->StartOrder();
      return orderA != orderB ? orderA < orderB : a->runOrder() < b->runOrder();
    });
    for (Component* component : pending) {
      // An earlier Start in this pass may have destroyed, disabled or deactivated this one. If it
      // can still start later, it remains queued.
      if (component->IsDestroyed() || component->startCalled || !component->isActiveAndEnabled()) continue;
      // Set before Review, which lists a component for updates only once this is true, and before
      // Start, so that nothing Start triggers can start it again.
      component->startCalled = true;
      Review(*component);
      component->Start();
    }
  }
  started_ = true;
}

// Objects and components made during a pass have not started and are not in its
// list; the lists follow what the hooks change while they are walked.
void Scene::RunFixedUpdate() {
  fixedUpdates_.ForEach([](Component& component) { component.FixedUpdate(); });
}

void Scene::RunUpdate() {
  updates_.ForEach([](Component& component) { component.Update(); });
}

void Scene::RunLateUpdate() {
  lateUpdates_.ForEach([](Component& component) { component.LateUpdate(); });
}

void Scene::RunTimers(double scaledSeconds) {
  timers_.ForEach([&](Component& component) {
    component.AdvanceTimers(scaledSeconds);
    // A component whose last timer is gone leaves the list here; removal during the walk only
    // makes a hole.
    if (!component.HasTimers()) Review(component);
  });
  for (auto& pending : delayedDestroys_) {
    pending.remainingSeconds -= scaledSeconds;
  }
  // Collected first and destroyed after the erase, since hooks run by Destroy could add to
  // delayedDestroys_ while it is being compacted.
  std::vector<Ref<GameObject>> due;
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& pending) {
    if (!pending.object) return true;
    if (pending.remainingSeconds > kTimerEpsilon) return false;
    due.push_back(pending.object);
    return true;
  });
  // One destruction may take a later entry with it; its Ref then gives null, which Destroy
  // ignores.
  for (auto& object : due) Destroy(object.get());
}

// The receiver is checked again before each component, as the previous callback may have destroyed
// or deactivated it. Being enabled is not required, so disabled components receive contacts too.
void Scene::DeliverCollision(GameObject& receiver, ContactPhase phase, const Collision& collision) {
  for (std::size_t j = 0; j < receiver.components().size(); ++j) {
    if (receiver.IsDestroyed() || !receiver.activeInHierarchy()) return;
    Component& component = *receiver.components()[j];
    if (!component.awakeCalled || component.IsDestroyed()) continue;
    if (phase == ContactPhase::Enter) {
      component.OnCollisionEnter(collision);
    } else {
      component.OnCollisionExit(collision);
    }
  }
}

// Follows the same rules as DeliverCollision.
void Scene::DeliverTrigger(GameObject& receiver, ContactPhase phase, Collider& other) {
  for (std::size_t j = 0; j < receiver.components().size(); ++j) {
    if (receiver.IsDestroyed() || !receiver.activeInHierarchy()) return;
    Component& component = *receiver.components()[j];
    if (!component.awakeCalled || component.IsDestroyed()) continue;
    if (phase == ContactPhase::Enter) {
      component.OnTriggerEnter(other);
    } else {
      component.OnTriggerExit(other);
    }
  }
}

void Scene::FlushDestroyed() {
  if (!hasDestroyed_) return;
  // Cleared before the hooks run, so an object destroyed by an OnDestroy sets it again and is
  // taken by the next flush.
  hasDestroyed_ = false;
  std::vector<std::unique_ptr<GameObject>> removed;
  std::vector<std::unique_ptr<GameObject>> kept;
  kept.reserve(objects_.size());
  for (auto& object : objects_) {
    (object->IsDestroyed() ? removed : kept).push_back(std::move(object));
  }
  // Must come before the hooks: objects they create join the kept ones, and the Find methods no
  // longer meet the removed ones. Both halves keep creation order.
  objects_ = std::move(kept);
  // The lists hold no component that is about to be freed.
  for (auto& object : removed) {
    // Review cannot list these again during the hooks, because their owner already reads as
    // destroyed.
    for (const auto& component : object->components()) Forget(*component);
  }
  // Hooks may create objects here (they join objects_, not this list) and add
  // components to their own object, so the inner loop goes by index.
  for (auto& object : removed) {
    const auto& components = object->components();
    for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnDestroy();
  }
  // Freed only after every OnDestroy has run, so one removed object's hook can still reach
  // another.
  removed.clear();
  refused_.clear();
}
