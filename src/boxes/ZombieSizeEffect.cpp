/*
 * Use and CancelUse each ask Zombies() anew instead of remembering which ones were resized, so
 * cancelling resets whatever that second call returns.
 */
#include "boxes/ZombieSizeEffect.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "world/Ragdoll.h"

void ZombieSizeEffect::Use() {
  for (GameObject* zombie : Zombies()) {
    zombie->transform().localScale = scale_;
    Ragdoll::changeVoice = voice_;
  }
  Register();
}

void ZombieSizeEffect::CancelUse() {
  for (GameObject* zombie : Zombies()) {
    zombie->transform().localScale = {1.0f, 1.0f};
    Ragdoll::changeVoice = 0.0f;
  }
}
