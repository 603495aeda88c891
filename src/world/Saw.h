#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;

// A saw hazard (tagged "Saw"). Zombies that walk into it die by their own hit rule;
// the saw itself only revs its sound up when a zombie reaches it and winds it down
// again. The sound follows the music switch, not the sound switch.
class Saw final : public Component {
 public:
  float step = 0.0f;  // the saw's pitch offset
  Ref<AudioSource> sound;
  bool startSaw = false;  // revving up
  bool stopSaw = false;   // winding down

  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
};
