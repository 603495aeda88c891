#include "garage/Resources.h"

#include <string>

#include "persistence/PrefKeys.h"
#include "platform/PlayerPrefs.h"
#include "platform/ui/Text.h"

Instance<Resources> Resources::instance;
int Resources::money = 0;

void Resources::Awake() { instance.Publish(this); }

void Resources::Start() {
  if (!playerMoney) return;
  money = PlayerPrefs::GetInt(PrefKeys::kMoney);
  ShowMoney();
}

void Resources::ShowMoney() {
  if (playerMoney) playerMoney->text = "$ " + std::to_string(money);
}

void Resources::ChangeMoney(int quantity) {
  money += quantity;
  ShowMoney();
  PlayerPrefs::SetInt(PrefKeys::kMoney, money);
  PlayerPrefs::Save();
}
