/*
 * Keeps the running amount of money in a class-wide number, shows it on the label and writes it to
 * the player preferences. Start refreshes the number from the store only when a label is present.
 * ChangeMoney updates number, label and store together.
 */
#include "garage/Resources.h"

#include <string>

#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Text.h"

Instance<Resources> Resources::instance;
int Resources::money = 0;

void Resources::Awake() { instance.Publish(this); }

void Resources::Start() {
  if (!playerMoney) return;
  money = StoredValues::Money();
  ShowMoney();
}

void Resources::ShowMoney() {
  if (playerMoney) playerMoney->text = "$ " + std::to_string(money);
}

void Resources::ChangeMoney(int quantity) {
  money = StoredValues::AddClamped(money, quantity, 0, StoredValues::kMaxMoney);
  ShowMoney();
  PlayerPrefs::SetInt(PrefKeys::kMoney, money);
  PlayerPrefs::Save();
}

void Resources::ResetClassWideState() {
  money = 0;
}
