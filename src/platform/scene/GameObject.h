#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Scene;

// A scene object: transform, name, tag, physics layer, active flag and the
// components it owns. Made by Scene::CreateObject (or the content builder), never
// directly; removed by Scene::Destroy.
class GameObject final {
 public:
  GameObject(Scene& scene, std::string objectName);
  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string name;
  std::string tag = "Untagged";
  int layer = 0;  // physics layer 0..31

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  Scene& scene() const { return *scene_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  // An inactive object (or one under an inactive parent) gets no callbacks and its
  // delayed calls and timed sequences make no progress until it is active again.
  void SetActive(bool active);
  bool CompareTag(std::string_view otherTag) const { return tag == otherTag; }

  // Adds a component. On an active object in a running scene its Awake runs at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    Attach(std::move(component));
    return ref;
  }

  // The first component of type T (enabled or not), or nullptr.
  template <class T>
  T* GetComponent() const {
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> found;
    for (const auto& component : components_) {
      if (auto* match = dynamic_cast<T*>(component.get())) found.push_back(match);
    }
    return found;
  }
  // This object first, then its descendants depth first.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    std::vector<T*> found = GetComponentsInChildren<T>(includeInactive);
    return found.empty() ? nullptr : found.front();
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectInChildren<T>(found, includeInactive);
    return found;
  }
  // This object first, then its parents.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
      if (auto* match = t->gameObject().GetComponent<T>()) return match;
    }
    return nullptr;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  std::weak_ptr<const bool> LifeToken() const { return life_; }
  bool IsDestroyed() const { return life_ == nullptr; }

  // Changes whenever any object anywhere becomes active or inactive in the
  // hierarchy; lets a holder of a list of active objects know when to renew it.
  static std::uint64_t activationGeneration() { return activationGeneration_; }

  // Used by Transform and Scene.
  void OnHierarchyChanged();
  void RefreshActiveState();
  // Awake and OnEnable for components that have not had them, OnDisable when inactive.
  void NotifyComponents();
  void MarkDestroyed();

 private:
  void Attach(std::unique_ptr<Component> component);
  template <class T>
  void CollectInChildren(std::vector<T*>& found, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* match : GetComponents<T>()) found.push_back(match);
    for (int i = 0; i < transform_.childCount(); ++i) {
      transform_.GetChild(i)->gameObject().CollectInChildren<T>(found, includeInactive);
    }
  }

  static std::uint64_t activationGeneration_;

  Scene* scene_;
  std::uint64_t serial_;  // creation order within the scene
  Transform transform_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  std::shared_ptr<const bool> life_;
  std::vector<std::unique_ptr<Component>> components_;
};
