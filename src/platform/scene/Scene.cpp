#include "platform/scene/Scene.h"

#include <algorithm>

#include "common/Log.h"

namespace {
constexpr double kTimerEpsilon = 1e-6;
TemplateBuilder& CurrentTemplateBuilder() {
  static TemplateBuilder builder;
  return builder;
}
}  // namespace

int Scene::unloadDepth_ = 0;

Scene::Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}

Scene::~Scene() {
  ++unloadDepth_;
  // Index loops throughout: the hooks run here may not add objects (refused), but
  // they may add components to their own object.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    if (!objects_[i]->IsDestroyed()) objects_[i]->MarkDestroyed();
  }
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
  if (buildDepth_ == 0) AwakenPending();
}

void Scene::AwakenPending() {
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject& object = *objects_[i];
    if (!object.IsDestroyed() && object.activeInHierarchy()) object.NotifyComponents();
  }
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (IsUnloading()) {
    Log::Error("object \"" + name + "\" asked for while a scene unloads: refused");
    refused_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    refused_.back()->MarkDestroyed();
    return *refused_.back();
  }
  objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
  GameObject& object = *objects_.back();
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
    delayedDestroys_.push_back({Ref<GameObject>(object), delaySeconds});
    return;
  }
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

template <class Fn>
void Scene::ForEachRunnable(Fn&& fn) {
  // Objects and components made during the pass have not started and are skipped;
  // the loops re-read the sizes because hooks may append to both vectors.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    for (std::size_t j = 0; j < object->components().size(); ++j) {
      if (object->IsDestroyed() || !object->activeInHierarchy()) break;
      Component& component = *object->components()[j];
      if (component.enabled() && component.startCalled && !component.IsDestroyed()) fn(component);
    }
  }
}

void Scene::RunStarts() {
  if (buildFailed_) return;
  // Starts may create objects whose Start must also run before the first frame.
  for (int pass = 0; pass < 16; ++pass) {
    std::vector<Component*> pending;
    for (const auto& object : objects_) {
      if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
      for (const auto& component : object->components()) {
        if (component->awakeCalled && !component->startCalled && component->enabled()) pending.push_back(component.get());
      }
    }
    if (pending.empty()) break;
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Component* a, const Component* b) { return a->StartOrder() < b->StartOrder(); });
    for (Component* component : pending) {
      if (component->IsDestroyed() || component->startCalled || !component->isActiveAndEnabled()) continue;
      component->startCalled = true;
      component->Start();
    }
  }
  started_ = true;
}

void Scene::RunFixedUpdate() {
  ForEachRunnable([](Component& component) { component.FixedUpdate(); });
}

void Scene::RunUpdate() {
  ForEachRunnable([](Component& component) { component.Update(); });
}

void Scene::RunLateUpdate() {
  ForEachRunnable([](Component& component) { component.LateUpdate(); });
}

void Scene::RunTimers(double scaledSeconds) {
  // Disabled components keep their timers; inactive objects freeze theirs.
  for (std::size_t i = 0; i < objects_.size(); ++i) {
    GameObject* object = objects_[i].get();
    for (std::size_t j = 0; j < object->components().size(); ++j) {
      if (object->IsDestroyed() || !object->activeInHierarchy()) break;
      Component& component = *object->components()[j];
      if (component.awakeCalled && !component.IsDestroyed()) component.AdvanceTimers(scaledSeconds);
    }
  }
  for (auto& pending : delayedDestroys_) {
    pending.remainingSeconds -= scaledSeconds;
  }
  std::vector<Ref<GameObject>> due;
  std::erase_if(delayedDestroys_, [&](const DelayedDestroy& pending) {
    if (!pending.object) return true;
    if (pending.remainingSeconds > kTimerEpsilon) return false;
    due.push_back(pending.object);
    return true;
  });
  for (auto& object : due) Destroy(object.get());
}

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
  hasDestroyed_ = false;
  std::vector<std::unique_ptr<GameObject>> removed;
  std::vector<std::unique_ptr<GameObject>> kept;
  kept.reserve(objects_.size());
  for (auto& object : objects_) {
    (object->IsDestroyed() ? removed : kept).push_back(std::move(object));
  }
  objects_ = std::move(kept);
  // Hooks may create objects here (they join objects_, not this list) and add
  // components to their own object, so the inner loop goes by index.
  for (auto& object : removed) {
    const auto& components = object->components();
    for (std::size_t j = 0; j < components.size(); ++j) components[j]->OnDestroy();
  }
  removed.clear();
  refused_.clear();
}
