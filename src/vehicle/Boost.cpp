#include "vehicle/Boost.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"

namespace {
constexpr float kCameraEaseRate = 2.5f;  // the camera's size eases to its target at this rate a second
constexpr float kGroundedPush = 1.2f;    // the push on the ground, of the push in the air
}  // namespace

Instance<Boost> Boost::instance;

void Boost::Awake() { instance.Publish(this); }

void Boost::Start() {
  rb = gameObject().GetComponent<Rigidbody2D>();
  carController = gameObject().GetComponentInParent<CarController>();
  curSizeCam = kRestingCameraSize;
  gameManager = GameManager::instance.get();
}

void Boost::FixedUpdate() {
  const float fdt = Time::FixedDeltaTime();
  const float ease = std::clamp(kCameraEaseRate * fdt, 0.0f, 1.0f);
  CarController* car = carController.get();
  // The drive's boost rule, read in the physics step.
  const bool burning = car && isBoost && car->CanBurnBoost();
  if (burning) {
    const Vec2 right = Rotate({1.0f, 0.0f}, transform().rotation());
    const float push = static_cast<float>(boost) * (CarController::grounded ? kGroundedPush : 1.0f);
    if (rb) rb->AddForce(right * push);
    curSizeCam += (kBoostCameraSize - curSizeCam) * ease;
    if (cam) cam->orthographicSize = curSizeCam;
    if (gameManager) gameManager->StartRace();
  } else {
    curSizeCam += (kRestingCameraSize - curSizeCam) * ease;
    if (cam) cam->orthographicSize = curSizeCam;
  }
}
