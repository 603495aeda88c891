#include "platform/scene/GameObject.h"

#include "platform/scene/Scene.h"

std::uint64_t GameObject::activationGeneration_ = 0;

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)),
      scene_(&scene),
      serial_(scene.TakeObjectSerial()),
      transform_(*this),
      life_(std::make_shared<const bool>(true)) {}

GameObject::~GameObject() {
  // An object freed without being destroyed first (one made on its own) leaves no
  // component behind in the scene's lists.
  for (const auto& component : components_) {
    if (component->listedPhases_ != 0 || component->awaitingStart_) scene_->Forget(*component);
  }
  // Children are separate objects of the scene; only the links go here.
  if (transform_.parent_) {
    auto& siblings = transform_.parent_->children_;
    std::erase(siblings, &transform_);
  }
  for (Transform* child : transform_.children_) child->parent_ = nullptr;
  if (transform_.parent_ || !transform_.children_.empty()) ++Transform::hierarchyGeneration_;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  RefreshActiveState();
}

void GameObject::OnHierarchyChanged() { RefreshActiveState(); }

void GameObject::RefreshActiveState() {
  if (IsDestroyed()) return;
  const Transform* parent = transform_.parent();
  const bool wasActive = activeInHierarchy_;
  activeInHierarchy_ = activeSelf_ && (!parent || parent->gameObject().activeInHierarchy());
  if (activeInHierarchy_ != wasActive) {
    ++activationGeneration_;
    // Index loop: reviewing runs no hooks, but stays safe if one is added.
    for (std::size_t i = 0; i < components_.size(); ++i) scene_->Review(*components_[i]);
  }
  if (!scene_->IsBuilding()) NotifyComponents();
  for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().RefreshActiveState();
}

void GameObject::NotifyComponents() {
  // Index loop: a hook may add components to this object.
  for (std::size_t i = 0; i < components_.size() && !IsDestroyed(); ++i) {
    Component& component = *components_[i];
    if (activeInHierarchy_) {
      if (!component.awakeCalled) {
        component.awakeCalled = true;
        scene_->Review(component);
        component.Awake();
      }
      if (component.enabled() && !component.enableNotified && !component.IsDestroyed()) {
        component.enableNotified = true;
        component.OnEnable();
      }
    } else if (component.enableNotified) {
      component.enableNotified = false;
      component.OnDisable();
    }
  }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  // Up to 2^24 components per object; the object's place in the scene above that.
  component->runOrder_ = (serial_ << 24) | static_cast<std::uint64_t>(components_.size());
  Component& added = *component;
  components_.push_back(std::move(component));
  // A destroyed object (one refused during an unload, or one going this frame) runs no more hooks.
  if (IsDestroyed()) {
    added.MarkDestroyed();
    return;
  }
  if (scene_->IsBuilding() || !activeInHierarchy_) return;
  added.awakeCalled = true;
  scene_->Review(added);
  added.Awake();
  if (added.enabled() && !added.IsDestroyed()) {
    added.enableNotified = true;
    added.OnEnable();
  }
}

void GameObject::MarkDestroyed() {
  if (IsDestroyed()) return;
  for (int i = 0; i < transform_.childCount(); ++i) transform_.GetChild(i)->gameObject().MarkDestroyed();
  // Index loops: an OnDisable hook may add a component to this object.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component& component = *components_[i];
    if (component.enableNotified) {
      component.enableNotified = false;
      component.OnDisable();
    }
  }
  life_.reset();
  for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->MarkDestroyed();
}
