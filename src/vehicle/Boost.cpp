#include "vehicle/Boost.h"

#include <algorithm>

#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"

Instance<Boost> Boost::instance;

void Boost::Awake() { instance.Publish(this); }

void Boost::Start() {
  rb = gameObject().GetComponent<Rigidbody2D>();
  carController = gameObject().GetComponentInParent<CarController>();
  curSizeCam = 7.0f;
  gameManager = GameManager::instance.get();
}

void Boost::FixedUpdate() {
  const float fdt = Time::FixedDeltaTime();
  const float ease = std::clamp(2.5f * fdt, 0.0f, 1.0f);
  CarController* car = carController.get();
  // The drive's boost rule, read in the physics step.
  const bool burning = car && isBoost && !car->isFinish && (car->boostActive ? car->boost > 0.0f : car->boost > 60.0f);
  if (burning) {
    const Vec2 right = Rotate({1.0f, 0.0f}, transform().rotation());
    const float push = static_cast<float>(boost) * (CarController::grounded ? 1.2f : 1.0f);
    if (rb) rb->AddForce(right * push);
    curSizeCam += (8.0f - curSizeCam) * ease;
    if (cam) cam->orthographicSize = curSizeCam;
    if (gameManager) gameManager->StartRace();
  } else {
    curSizeCam += (7.0f - curSizeCam) * ease;
    if (cam) cam->orthographicSize = curSizeCam;
  }
}
