#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Text;

// The player's money: one number for the running game, stored under "Money".
// Everything that pays or costs goes through ChangeMoney.
class Resources final : public Component {
 public:
  static Instance<Resources> instance;
  // Survives scene changes.
  static int money;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  Ref<Text> playerMoney;  // may be absent; shows "$ " and the amount

  void Awake() override;
  // With a money label, loads the stored amount; without one keeps what the last
  // scene left.
  void Start() override;

  // Adds `quantity` (negative to spend), shows and stores it. Callers check the price.
  void ChangeMoney(int quantity);

 private:
  void ShowMoney();
};
