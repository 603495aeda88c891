/*
 * Gives a saw its sound cycle: a monster's touch sets startSaw, and Update then raises pitch and
 * volume until the pitch turns it round to stopSaw.
 */
#include "world/Saw.h"

#include <algorithm>

#include "menu/Settings.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Time.h"
#include "platform/physics/Collider.h"

void Saw::Start() {
  sound.Reset(gameObject().GetComponent<AudioSource>());
  if (!sound) return;
  sound->volume = Settings::noMusic ? 0.0f : 0.1f;
  sound->pitch = step + 1.0f;
}

void Saw::Update() {
  // A silent saw (music off, or the finish sequence) stays as it is.
  if (!sound || sound->volume == 0.0f) return;
  const float t = std::clamp(2.0f * Time::DeltaTime(), 0.0f, 1.0f);
  float& pitch = sound->pitch;
  float& volume = sound->volume;
  if (startSaw) {
    pitch += ((step + 2.0f) - pitch) * t;
    volume += (1.0f - volume) * t;
  }
  if (stopSaw) {
    pitch += ((step + 0.8f) - pitch) * t;
    volume += (0.1f - volume) * t;
  }
  // Easing only nears its targets, so the turning points lie short of them: with step 0, pitch
  // heads for 2.0 but turns at 1.5, then heads for 0.8 and stops below 1.0.
  if (pitch > step + 1.5f) {
    startSaw = false;
    stopSaw = true;
  }
  if (pitch < step + 1.0f) stopSaw = false;
}

void Saw::OnTriggerEnter(Collider& other) {
  if (other.gameObject().CompareTag("Monster") && !startSaw) {
    startSaw = true;
    stopSaw = false;
  }
}
