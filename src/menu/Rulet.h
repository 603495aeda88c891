#pragma once

#include <vector>

#include "common/LocalizedText.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Button;
class Text;

// The lucky wheel of the menu's roulette window. It never costs anything: every
// stage finished for the first time earns one free spin, and a spin pays one of
// the wheel's prizes, each as likely as the others (the window says so).
class Rulet final : public Component {
 public:
  Rulet();

  // --- scene values ---
  std::vector<int> prizes;  // money per wheel segment, counter-clockwise from the pointer
  Ref<Text> spinsText;      // "Free spins: N"
  Ref<Text> resultText;     // the last prize
  Ref<Button> spinButton;   // disabled while there is no spin
  Ref<GameObject> wheel;    // turned so the prize won sits under the pointer

  void Start() override;

  // One spin, when the player has one: draws a segment, pays its prize.
  void Spin();
  // A stage was finished for the first time.
  static void GrantSpin();
  static int SpinsLeft();

  // The wheel's rotation (degrees) that puts segment `index` of `count` under the
  // pointer at the top.
  static float RotationFor(int index, int count);

 private:
  void Show();

  LocalizedText freeSpins_;
};
