/*
 * Turns the back wheel's contacts with the road into the grounded flag the drive reads, the wheel
 * dust, the landing sound and a stored jump length. Losing contact marks the take-off x, each
 * frame measures the distance from it, and the next contact stores that distance and clears it.
 * Objects tagged neither Ground nor Overpass change none of this.
 */
#include "vehicle/BackWheel.h"

#include <cmath>

#include "achievements/Achievements.h"
#include "persistence/PrefKeys.h"
#include "menu/Settings.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/GameObject.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/PlayerPrefs.h"
#include "vehicle/CarController.h"

void BackWheel::Start() { carController = gameObject().GetComponentInParent<CarController>(); }

void BackWheel::Update() {
  // Signed, so a jump that drifts toward -x measures below 0. A landing stores the value of the
  // last frame step, not one taken at the contact.
  if (isJump) distJump = transform().position().x - startJump;
}

void BackWheel::OnCollisionEnter(const Collision& collision) {
  if (!collision.otherObject) return;
  const std::string& tag = collision.otherObject->tag;
  ParticleSystem* dust = carController ? carController->dust.get() : nullptr;
  if (tag == "Ground" && dust) dust->Play();
  if (tag == "Overpass" && dust) dust->Stop();
  if (tag != "Ground" && tag != "Overpass") return;
  PlayLandingSound(collision);
  // Every landing stores the jump that just ended, a bounce of 0 included.
  isJump = false;
  // Cut toward zero to whole units: 12.9 is stored as 12.
  const int jump = static_cast<int>(distJump);
  PlayerPrefs::SetInt(PrefKeys::Achiev(16), jump);
  if (Achievements::instance) Achievements::instance->CheckAchiev(16, jump);
  PlayerPrefs::Save();
  distJump = 0.0f;
  CarController::grounded = true;
}

void BackWheel::OnCollisionExit(const Collision& collision) {
  if (!collision.otherObject) return;
  const std::string& tag = collision.otherObject->tag;
  ParticleSystem* dust = carController ? carController->dust.get() : nullptr;
  if (tag == "Ground" && dust) dust->Stop();
  if (tag != "Ground" && tag != "Overpass") return;
  isJump = true;
  startJump = transform().position().x;
  CarController::grounded = false;
}

void BackWheel::PlayLandingSound(const Collision& collision) {
  // How hard it comes down: the speed across the road, which is mostly flat; the
  // speed along it is the drive, not the landing.
  const float impact = std::fabs(collision.relativeVelocity.y);
  if (!Settings::noSound) AudioMixer::Instance().PlayImpact("landing", impact, collision.point);
}
