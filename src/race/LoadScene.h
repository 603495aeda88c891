#pragma once

#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

// Scene changes behind the transition overlay: the start scene's hand-over to the
// menu, back to the garage, and a new run of the same map.
class LoadScene final : public Component {
 public:
  LoadScene();

  static Instance<LoadScene> instance;

  Ref<GameObject> transaction;  // the overlay shown while a change waits

  void Awake() override;
  // In the start scene, hands over to the menu after 1.5 s.
  void Start() override;

  void GarageLoad();
  void NewStartLoad();

 private:
  Sequence HandOver();
  Sequence LeaveRace(int buildIndex);
};
