#pragma once

// The scene room (platform/scene): the engine's core, which every other room builds
// on. Scenes of GameObjects with a Transform and Components, weak references (Ref),
// contacts as components receive them, the frame loop and its fixed step, time, the
// seeded random source and the game's outside events. Its main class is Scene; the
// frame loop that runs one is FrameLoop. It includes src/common and the standard
// library (and the audio mixer, which the frame loop tells of a pause); no
// windowing, physics or storage library.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/Vec2.h"
#include "platform/scene/Contact.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/scene/RunList.h"
#include "platform/scene/ScenePhysics.h"

// Builds a copy of a named template (a car model, a zombie, a bomb...) in a scene.
// The content layer installs it; returns nullptr for an unknown template.
using TemplateBuilder = std::function<GameObject*(Scene&, std::string_view templateName, Vec2 position, float rotation)>;

// The objects of one loaded scene and the phases of the frame loop over them.
// A scene change destroys the whole Scene; only class-wide fields and the
// preference store outlive it.
class Scene final {
 public:
  Scene(std::string name, int buildIndex);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  // True once the first Start pass of the scene has run. A scene whose data could
  // not be built never starts: nothing in it runs a Start, and nobody announces it.
  bool started() const { return started_; }
  void MarkBuildFailed() { buildFailed_ = true; }
  bool buildFailed() const { return buildFailed_; }

  // While a scene or a template is being built, new objects are not awakened;
  // EndBuild awakens every active one in creation order. Builds may nest.
  void BeginBuild();
  void EndBuild();

  // While a scene unloads (its OnDisable and OnDestroy hooks run), no scene takes new
  // objects, the way a physics world refuses changes during its step: a hook that
  // spawns debris as its object goes would leave it in the next scene, or grow the
  // list being walked. CreateObject then logs an error and returns an object that
  // already reads as destroyed (no hooks run on it); Instantiate returns nullptr.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  // A copy of a template at a position (and rotation in degrees); nullptr when unknown.
  GameObject* Instantiate(std::string_view templateName, Vec2 position, float rotation = 0.0f);
  static void SetTemplateBuilder(TemplateBuilder builder);

  // Removes the object and its children: at once (they read as destroyed and get no
  // more callbacks; memory is freed at the end of the frame), or after a delay in
  // game seconds.
  void Destroy(GameObject* object, float delaySeconds = 0.0f);

  // Finding, among active objects, in creation order.
  GameObject* Find(std::string_view objectName) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
  template <class T>
  T* FindObjectOfType() const {
    for (const auto& object : objects_) {
      if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
      if (auto* match = object->GetComponent<T>()) return match;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> found;
    for (const auto& object : objects_) {
      if (object->IsDestroyed() || !object->activeInHierarchy()) continue;
      for (T* match : object->GetComponents<T>()) found.push_back(match);
    }
    return found;
  }
  // Also inactive objects: used by the headless driver and by scene wiring.
  GameObject* FindIncludingInactive(std::string_view objectName) const;
  // Every live object in creation order.
  std::vector<GameObject*> Objects() const;

  void SetPhysics(std::unique_ptr<ScenePhysics> physics) { physics_ = std::move(physics); }
  ScenePhysics* physics() const { return physics_.get(); }

  // Hands a contact or trigger to every component of the receiver (the physics
  // world calls these after its step). Nothing is delivered to destroyed or
  // inactive objects.
  enum class ContactPhase { Enter, Exit };
  void DeliverCollision(GameObject& receiver, ContactPhase phase, const Collision& collision);
  void DeliverTrigger(GameObject& receiver, ContactPhase phase, Collider& other);

  // The phases of one frame, called by the frame loop in this order.
  void RunStarts();
  void RunFixedUpdate();
  void RunUpdate();
  void RunTimers(double scaledSeconds);
  void RunLateUpdate();
  void FlushDestroyed();

  // Used by GameObject.
  bool IsBuilding() const { return buildDepth_ > 0; }
  std::uint64_t TakeObjectSerial() { return nextObjectSerial_++; }
  // Puts a component in the phases' lists it belongs in now and takes it out of the
  // others; called whenever something that decides them changes (awake, started,
  // enabled, its object's activity, destroyed, its timers).
  void Review(Component& component);
  // Takes a component out of every list (it is about to be freed).
  void Forget(Component& component);
  // True while any scene's objects are being torn down (see CreateObject).
  static bool IsUnloading() { return unloadDepth_ > 0; }

 private:
  void AwakenPending();
  RunList& ListOf(unsigned phase);

  std::string name_;
  int buildIndex_;
  bool started_ = false;
  bool buildFailed_ = false;
  int buildDepth_ = 0;
  // What each phase visits (see Component::Phase); before the objects, so they
  // outlive them.
  RunList fixedUpdates_;
  RunList updates_;
  RunList lateUpdates_;
  RunList timers_;
  // Awake components on active objects that have not started (in no order).
  std::vector<Component*> awaitingStart_;
  std::uint64_t nextObjectSerial_ = 1;
  std::vector<std::unique_ptr<GameObject>> objects_;
  struct DelayedDestroy {
    Ref<GameObject> object;
    double remainingSeconds;
  };
  std::vector<DelayedDestroy> delayedDestroys_;
  std::unique_ptr<ScenePhysics> physics_;
  bool hasDestroyed_ = false;
  // Objects asked for during an unload: never part of the scene, freed with it.
  std::vector<std::unique_ptr<GameObject>> refused_;
  // A depth, not a flag: an unload is single-threaded but its hooks may end
  // another scene (a test's own), and the lock holds until the outermost is done.
  static int unloadDepth_;
};
