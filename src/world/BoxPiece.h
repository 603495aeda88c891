#pragma once

#include "common/Sequence.h"
#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Rigidbody2D;

// One piece of a broken box or plank. It is thrown when it first starts (twice as
// hard when a blast broke the box), freezes where it lies after 5 to 7 seconds, and
// is removed 30 seconds after it was made; the empty object that held the pieces of
// one break goes with the last of them.
class BoxPiece final : public Component {
 public:
  // The pieces about to start come from a blast. Shared by every piece: the first of
  // a batch to reach 0.2 seconds clears it.
  static inline bool isExplode = false;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  Vec2 forceDir;  // newtons, applied over one physics step
  int spin = 0;   // newton metres, likewise
  Ref<Rigidbody2D> rb;

  void Start() override;
  void OnDestroy() override;
  Sequence DestroyBoxPiece();

 private:
  // The parent the pieces of one break were made under, when it is an empty holder.
  Ref<GameObject> holder_;
};
