/*
 * Fires rockets with a reload between them. StartRocket spawns one at the start point, turns it to
 * the car's rotation and sets recTime; Update counts that down and refuses nothing itself, as
 * StartRocket checks the time.
 */
#include "world/RocketGun.h"

#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Image.h"
#include "vehicle/CarController.h"

RocketGun::RocketGun() { RegisterMethod("StartRocket", [this] { StartRocket(); }); }

void RocketGun::Update() {
  if (recTime <= 0.0f) return;
  recTime -= Time::DeltaTime();
  // The fill shows the share of the reload still left, so half the time remaining gives 0.5.
  if (recRocket) recRocket->fillAmount = recTime / kReloadSeconds;
}

void RocketGun::StartRocket() {
  if (!isActiveAndEnabled() || recTime > 0.0f) return;
  const Vec2 from = startPoint ? startPoint->transform().position() : transform().position();
  GameObject* made = rocket.empty() ? nullptr : scene().Instantiate(rocket, from, 0.0f);
  if (made) {
    const CarController* car = gameObject().GetComponentInParent<CarController>();
    made->transform().SetRotation(car ? car->transform().rotation() : 0.0f);
  }
  // The reload and the event follow even when no rocket was made.
  recTime = kReloadSeconds;
  GameEvents::Emit("rocket", {{"x", static_cast<double>(from.x)}, {"y", static_cast<double>(from.y)}});
}
