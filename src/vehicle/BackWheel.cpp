#include "vehicle/BackWheel.h"

#include "achievements/Achievements.h"
#include "persistence/PrefKeys.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/PlayerPrefs.h"
#include "vehicle/CarController.h"

void BackWheel::Start() { carController = gameObject().GetComponentInParent<CarController>(); }

void BackWheel::Update() {
  if (isJump) distJump = transform().position().x - startJump;
}

void BackWheel::OnCollisionEnter(const Collision& collision) {
  if (!collision.otherObject) return;
  const std::string& tag = collision.otherObject->tag;
  ParticleSystem* dust = carController ? carController->dust.get() : nullptr;
  if (tag == "Ground" && dust) dust->Play();
  if (tag == "Overpass" && dust) dust->Stop();
  if (tag != "Ground" && tag != "Overpass") return;
  // Every landing stores the jump that just ended, a bounce of 0 included.
  isJump = false;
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
