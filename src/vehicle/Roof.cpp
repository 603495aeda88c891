/*
 * Keeps the car's isRoof flag in step with roof contacts on road-tagged objects, and sounds a
 * crash as each such contact begins.
 */
#include "vehicle/Roof.h"

#include <cmath>

#include "menu/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/GameObject.h"
#include "vehicle/CarController.h"

namespace {
// A collision without an other object counts as no road.
bool IsRoad(const Collision& collision) {
  return collision.otherObject &&
         (collision.otherObject->tag == "Ground" || collision.otherObject->tag == "Overpass");
}
}  // namespace

void Roof::OnCollisionEnter(const Collision& collision) {
  if (!car || !IsRoad(collision)) return;
  car->isRoof = true;
  PlayCrashSound(collision);
}

void Roof::OnCollisionExit(const Collision& collision) {
  if (car && IsRoad(collision)) car->isRoof = false;
}

void Roof::PlayCrashSound(const Collision& collision) {
  // The roof meets the road: the harder, the louder; a slow roll-over is a bump.
  const float impact = std::hypot(collision.relativeVelocity.x, collision.relativeVelocity.y);
  // The impact is the length of the relative velocity: components 3 and 4 give 5.
  if (!Settings::noSound) AudioMixer::Instance().PlayImpact("crash", impact, collision.point);
}
