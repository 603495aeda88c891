#pragma once

#include <memory>

#include "platform/scene/Component.h"
#include "replay/Replay.h"

class GameObject;
class Scene;

// A translucent car that drives a recorded run beside the player. It only follows
// the recorded poses of the run's car body (no body, no collider: it costs no
// physics and touches nothing); its clock is the race's game time, so it stops in
// a pause like the player's car.
class Ghost final : public Component {
 public:
  // The ghost's sprites' alpha. The body is tinted with the sprite's colour and then
  // faded by its alpha, so it shows at about half (0.7 x 0.7).
  static constexpr float kAlpha = 0.7f;

  std::shared_ptr<const Replay> replay;
  double seconds = 0.0;  // game seconds since the run started

  void Start() override;
  void Update() override;

  // Builds the ghost of the replay's car in the scene, shaped after that car's model
  // in the scene (`model`, may be null: a plain body then). Returns its object.
  static GameObject& Create(Scene& scene, std::shared_ptr<const Replay> replay, const GameObject* model);

 private:
  void Follow();
};
