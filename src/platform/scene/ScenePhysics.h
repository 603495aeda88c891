#pragma once

class Scene;

// The physics world of one scene, as the frame loop sees it. The loop calls Step
// once per fixed step, after every FixedUpdate, then DeliverContacts, which hands
// the contacts and triggers that step produced to the components of both objects
// (Scene::DeliverCollision, Scene::DeliverTrigger). Contacts are collected during
// the step and delivered after it, so no callback runs while the world is locked.
class ScenePhysics {
 public:
  virtual ~ScenePhysics() = default;
  virtual void Step(float seconds) = 0;
  virtual void DeliverContacts(Scene& scene) = 0;
};
