/*
 * Finishes a scene build by running its postponed steps and turns names from the scene data into
 * objects. FindNear searches the tree under the given object, then under each ancestor, and falls
 * back to FindObject, which tries the built objects before the whole scene.
 */
#include "content/SceneBuildContext.h"

#include "platform/scene/Transform.h"

void SceneBuildContext::RunAfterBuild() {
  // A step may add further steps (a nested template); run until none is left.
  for (std::size_t i = 0; i < afterBuild_.size(); ++i) {
    // Moved out before the call: a step that registers another may make the vector reallocate,
    // which would destroy the stored callable while it runs.
    auto step = std::move(afterBuild_[i]);
    step();
  }
  afterBuild_.clear();
}

GameObject* SceneBuildContext::FindObject(std::string_view name) const {
  for (GameObject* object : built_) {
    if (!object->IsDestroyed() && object->name == name) return object;
  }
  return scene_.FindIncludingInactive(name);
}

namespace {
GameObject* FindInTree(const Transform& root, std::string_view name) {
  if (root.gameObject().name == name) return &root.gameObject();
  for (int i = 0; i < root.childCount(); ++i) {
    if (GameObject* found = FindInTree(*root.GetChild(i), name)) return found;
  }
  return nullptr;
}
}  // namespace

GameObject* SceneBuildContext::FindNear(const GameObject& self, std::string_view name) const {
  for (const Transform* around = &self.transform(); around; around = around->parent()) {
    if (GameObject* found = FindInTree(*around, name)) {
      if (!found->IsDestroyed()) return found;
    }
  }
  return FindObject(name);
}
