#pragma once

#include <memory>
#include <string>
#include <vector>

#include "common/Color.h"
#include "common/LocalizedText.h"

class CarController;
class GameObject;
class PhysicsMaterial2D;
class Rigidbody2D;

// A timed box effect: a data asset (data/effects/), shared by every box that lists it
// and alive for the whole program run. The notice banner calls Use when a box opens
// and CancelUse when the effect's time is up or a newer box cuts it short; every
// effect type replaces both. Effects find their targets in the active scene each time
// they run, so an asset never holds on to a scene object of an earlier race.
class BoxEffect : public std::enable_shared_from_this<BoxEffect> {
 public:
  virtual ~BoxEffect() = default;

  std::string name;          // the asset's name in the data
  int id = 0;                // identifies the asset; nothing depends on it
  LocalizedText nameEffect;  // shown by the banner
  Color color;               // tint of the banner's picture
  std::string clip;          // voice line that announces the effect
  int action = 10;           // duration in whole seconds

  // The base versions only log; the notice banner expects every type to replace them.
  virtual void Use();
  virtual void CancelUse();

 protected:
  // The scene's live car controller, or null between races.
  static CarController* Car();
  // The 2D body on the car controller's own object.
  static Rigidbody2D* CarBody();
  // The road collider's shared material; null without a race or a material.
  static std::shared_ptr<PhysicsMaterial2D> RoadMaterial();
  // Every active object tagged "Zombie".
  static std::vector<GameObject*> Zombies();
  // Makes this the effect the next box cuts short (DestroyObj.curEffect).
  void Register();
};
