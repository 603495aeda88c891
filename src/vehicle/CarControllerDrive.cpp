// The car's physics step, frame step and boost state.
#include <algorithm>
#include <cmath>

#include "achievements/Achievements.h"
#include "boxes/NoticeUI.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Settings.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/Animation.h"
#include "platform/AudioSource.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody2D.h"
#include "platform/physics/WheelJoint2D.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"
#include "vehicle/Boost.h"
#include "vehicle/CarController.h"

namespace {
float Clamp01(float value) { return std::clamp(value, 0.0f, 1.0f); }

// An angle in degrees as [0, 360), the way the engine reports rotations.
float Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  return wrapped;
}

bool BoostHeld() { return Boost::instance && Boost::instance->isBoost; }
}  // namespace

void CarController::WriteMotors() {
  const JointMotor2D* motors[] = {&frontWheel, &backWheel, &backWheel2};
  for (std::size_t i = 0; i < wheelJoints.size() && i < 3; ++i) {
    if (wheelJoints[i]) wheelJoints[i]->SetMotor(*motors[i]);
  }
}

void CarController::SetMotorsOn(bool on, int jointCount) {
  for (std::size_t i = 0; i < wheelJoints.size() && i < static_cast<std::size_t>(jointCount); ++i) {
    if (wheelJoints[i]) wheelJoints[i]->SetUseMotor(on);
  }
}

void CarController::FixedUpdate() {
  if (!rb) return;
  const float dt = Time::DeltaTime();
  const float c = static_cast<float>(SnapScrolling::selectedCarID);
  const Vec2 velocity = rb->velocity();
  const float vx = velocity.x;
  const float vy = velocity.y;

  angleCar = Wrap360(transform().localRotation);

  const float worldAngle = Wrap360(transform().rotation());
  if (worldAngle > 30.0f && worldAngle < 60.0f && BoostHeld() && !grounded) {
    rb->AddTorque(dt * (1.0f + 0.3f * c) * -200000.0f);
  }

  // The front and third wheels follow the back wheel one step late.
  frontWheel.motorSpeed = backWheel.motorSpeed;
  backWheel2.motorSpeed = backWheel.motorSpeed;

  if (isGasPush && !isFinish) {
    maxSpeedT += (maxSpeed - maxSpeedT) * Clamp01(dt * accel);
    backWheel.motorSpeed = std::clamp(maxSpeedT * 1.2f, maxSpeed, 0.0f);
    if (!isRoof && vx < 30.0f && balanceGas) balanceGas->AddForce({-maxSpeedT * corSpeed, 0.0f});
  } else if (isFinish) {
    if (vx >= 0.0f) rb->AddForce({-3000.0f - 1000.0f * c, 0.0f});
  } else if (!BoostHeld()) {
    if (wheelSpeed) maxSpeedT = wheelSpeed->angularVelocity();
    if (vx >= 0.0f) rb->AddForce({-1000.0f - 300.0f * c, 0.0f});
  }

  WriteMotors();

  if (angleCar >= 180.0f) angleCar -= 360.0f;

  CountTrick();

  if (std::fabs(vx) > 1.0f && !isGo && !isFinish) {
    isGo = true;
    if (tooSlow && tooSlow->enabled()) {
      tooSlow->gameObject().SetActive(false);
      CancelInvoke("TooSlowResult");
    }
  }
  if (vx > -0.1f && vx < 0.1f && isGo && !noFuel && !isFinish) {
    isGo = false;
    if (tooSlow) {
      tooSlow->gameObject().SetActive(true);
      if (auto* animation = tooSlow->gameObject().GetComponent<Animation>()) animation->Play("TooSlow");
    }
    Invoke("TooSlowResult", 7.0f);
  }

  const float tiltTorque = dt * (1.0f + 0.12f * c) * 150000.0f;
  if (isTurnLeft && !isFinish) rb->AddTorque(tiltTorque);
  if (isTurnRight && !isFinish) rb->AddTorque(-tiltTorque);

  if (boostActive && !isRoof && !isFinish && boost > 60.0f && balanceGas) {
    balanceGas->AddForce({800.0f * c + 1000.0f, 0.0f});
  }

  if (!isGasPush || isFinish) {
    if (carSound) carSound->pitch += (0.45f - carSound->pitch) * Clamp01(3.0f * dt);
    SetMotorsOn(false, 3);
  } else if (carSound) {
    carSound->pitch += (1.0f - carSound->pitch) * Clamp01(dt);
  }
  FollowGasWithEngineLoudness(dt);

  if (dust) dust->rateOverTime = static_cast<float>(std::clamp(static_cast<int>(vx * 1.5f), 0, 25));

  if (isGasPush && !isFinish) fuel -= dt * consuption * consK;

  if (fuel <= 0.0f && !isShowResult && !isFinish) {
    noFuel = true;
    isGasPush = false;
    if (fuelEnd) fuelEnd->gameObject().SetActive(true);
    if (vx <= 0.1f) {
      ShowResult(causeFuel[Localization::currentLanguage]);
      isShowResult = true;
    }
  }

  const bool flippedAndStill = (angleCar > 120.0f || angleCar < -120.0f) && vx <= 0.1f && vy <= 0.1f;
  if (flippedAndStill) {
    if (GameManager::instance && GameManager::instance->countLife >= 1 && !isRec) {
      isRec = true;
    } else if (!isShowResult && !isRec) {
      cause = causeBreak[Localization::currentLanguage];
      isGasPush = false;
      ShowResult(cause);
      isShowResult = true;
    }
  } else {
    isRec = false;
  }

  if (isFinish) Invoke("GetFinishResult", 1.0f);
}

void CarController::CountTrick() {
  if (angleCar < -175.0f) firstRot = true;
  const int level = static_cast<int>(angleCar);  // truncated toward zero
  if (!firstRot || level < -29 || level > 29) return;
  if (NoticeUI::instance) NoticeUI::instance->ShowTrickNotice(trickText[Localization::currentLanguage]);
  const int tricks = StoredValues::NextCount(PrefKeys::kTrickCount);
  PlayerPrefs::SetInt(PrefKeys::Achiev(11), tricks);
  if (Achievements::instance) Achievements::instance->CheckAchiev(11, tricks);
  PlayerPrefs::SetInt(PrefKeys::kTrickCount, tricks);
  PlayerPrefs::Save();
  firstRot = false;
}

void CarController::Update() {
  const float dt = Time::DeltaTime();
  ShowSpeed(BodyVelocity().x);
  ShowFuel();
  ShowBoost();
  GetBoost();
  if (boost < startBoost) boost += dt * static_cast<float>(boostRec);
  UpdateTopSpeedTimer();

  // A flipped, still car with lives left offers the rescue.
  if (isRec && resButton && !resButton->activeSelf()) ShowRecButton();
  // The race manager marks the sunset; the run ends on it once.
  if (GameManager::instance && GameManager::instance->isSunHasSet && !isShowResult) SunHasSet();
}

void CarController::GetBoost() {
  const float dt = Time::DeltaTime();
  const bool burns = BoostHeld() && !isFinish && (boostActive ? boost > 0.0f : boost > 60.0f);
  if (burns) {
    boost -= dt * boostCons;
    if (flameEffect && !flameEffect->activeSelf()) {
      flameEffect->SetActive(true);
      SetMotorsOn(false, 2);
    }
    if (boostSound && !boostSound->isPlaying()) {
      if (!Settings::noSound) boostSound->Play();
      CancelInvoke("StopBoostSound");
    }
    boostActive = true;
  } else {
    if (flameEffect && flameEffect->activeSelf()) {
      flameEffect->SetActive(false);
      SetMotorsOn(true, 2);
    }
    if (boostSound && boostSound->isPlaying()) {
      if (!Settings::noSound) boostSound->Pause();
      Invoke("StopBoostSound", 1.0f);
    }
    boostActive = false;
  }
}

void CarController::RecBoost() {
  if (boost < startBoost) boost += Time::DeltaTime() * static_cast<float>(boostRec);
}

void CarController::StopBoostSound() {
  if (!Settings::noSound && boostSound) boostSound->Stop();
}

void CarController::FollowGasWithEngineLoudness(float dt) {
  if (!carSound) return;
  // The engine roars under the gas and settles back when it is let go, a little
  // quicker than its pitch falls, so a tap on the gas is heard as a push.
  const float target = isGasPush && !isFinish ? 1.0f : engineIdleLoudness;
  carSound->loudness += (target - carSound->loudness) * Clamp01(4.0f * dt);
}
