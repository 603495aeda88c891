#include "ads/AdsManager.h"

#include <charconv>
#include <string>

#include "common/Log.h"
#include "garage/CarComponent.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "menu/Menu.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "race/GameManager.h"

Instance<AdsManager> AdsManager::instance;

namespace {

// The second car, the tier its unlock is worth, and the doubling's multiplier.
constexpr int kSecondCarId = 1;
constexpr int kSecondCarTier = 2;
constexpr int kDoubledMoney = 2;
// The colour of the doubling's label while it is earned.
constexpr Color kDoublingOn{0.95f, 0.94f, 0.0f, 1.0f};

}  // namespace

AdsManager::AdsManager() {
  RegisterMethod("ShowRewardAd", [this] { ShowRewardAd(); });
  RegisterMethod("GetSecCar", [this] { GetSecCar(); });
}

void AdsManager::Awake() { instance.Publish(this); }

void AdsManager::Start() {
  // The handler outlives this scene in the service; once this manager is gone it
  // does nothing until the next scene's manager registers its own.
  Ref<AdsManager> self(this);
  AdService::Get().SetRewardedHandler([self](AdEventKind kind, const AdError& error) {
    if (self) self->HandleAdEvent(kind, error);
  });
}

void AdsManager::ShowRewardAd() {
  AdService& service = AdService::Get();
  if (!service.IsRewardedLoaded()) return;
  isVideo = false;
  service.ShowRewarded();
}

void AdsManager::GetSecCar() { secondCar = true; }

void AdsManager::HandleAdEvent(AdEventKind kind, const AdError& error) {
  Log::Info(std::string("ads: rewarded ad event ") + AdEventName(kind) +
            (error.empty() ? std::string(" (no error)") : " (error: " + error.ToString() + ")"));
  switch (kind) {
    case AdEventKind::Opened: Log::Info("ads: the rewarded ad is shown"); break;
    case AdEventKind::Closed: Log::Info("ads: the rewarded ad was closed"); break;
    case AdEventKind::Error: Log::Warning("ads: the rewarded ad failed: " + error.ToString()); break;
    case AdEventKind::Reward:
      Log::Info("ads: the reward is granted");
      GetReward();
      break;
  }
}

void AdsManager::GetReward() {
  // One ad pays once, however often its reward event arrives.
  if (isVideo) return;
  if (SceneManager::ActiveSceneName() != "Menu") {
    isVideo = true;
    if (GameManager* race = GameManager::instance.get()) {
      race->GetBonus();
      // The bonus is paid once a run: no second ad for nothing.
      race->CloseBonus();
    }
    return;
  }
  Menu* menu = Menu::instance.get();
  if (menu && menu->isShop) {
    menu->OpenThanksWin(true);
    isVideo = true;
    if (Resources::instance) Resources::instance->ChangeMoney(ShopReward(menu));
    return;
  }
  if (secondCar) {
    UnlockSecondCar();
    isVideo = true;
    return;
  }
  PlayerPrefs::SetInt(PrefKeys::kX2Money, kDoubledMoney);
  PlayerPrefs::Save();
  if (menu && menu->x2mon) menu->x2mon->color = kDoublingOn;
  isVideo = true;
}

int AdsManager::ShopReward(const Menu* menu) {
  // The shop's offer shows "IndexCar" x 64 as the menu last set it: the ad pays the
  // figure the player saw, and 64 where the offer shows none.
  if (menu && menu->rewMoney) {
    const std::string& shown = menu->rewMoney->text;
    int figure = 0;
    const auto [end, error] = std::from_chars(shown.data(), shown.data() + shown.size(), figure);
    if (error == std::errc() && end == shown.data() + shown.size() && figure > 0) return figure;
  }
  return kShopReward;
}

void AdsManager::UnlockSecondCar() {
  if (SnapScrolling* carousel = SnapScrolling::instance.get()) {
    if (carousel->acceptPanel) carousel->acceptPanel->SetActive(true);
    if (carousel->carLockText) carousel->carLockText->text.clear();
    carousel->acceptCar = true;
    if (carousel->secondCarPanel) carousel->secondCarPanel->SetActive(false);
    if (carousel->instCars.size() > kSecondCarId && carousel->instCars[kSecondCarId]) {
      CarComponent* model = carousel->instCars[kSecondCarId]->GetComponent<CarComponent>();
      if (model && model->lockCar) model->lockCar->SetEnabled(false);
    }
  }
  PlayerPrefs::SetInt(PrefKeys::kIndexCar, kSecondCarTier);
  PlayerPrefs::SetInt(PrefKeys::kSecondCar, 1);
  PlayerPrefs::Save();
  secondCar = false;
}

void AdsManager::ResetClassWideState() {
  isVideo = false;
  secondCar = false;
}
