/*
 * Sets up the menu scene and carries out what its buttons ask for. The constructor binds control
 * names to methods, and Start loads the saved data, fills the labels and decides which window
 * greets the player. Most window operations go through MenuClips, and the larger ones also call
 * MoveSideButs so that the blockers and side buttons follow the window. The selection and the flag
 * for a newly finished stage are static, so they outlive a scene load and have to be reset
 * explicitly.
 */
#include "menu/Menu.h"

#include <string>

#include "achievements/Achievements.h"
#include "common/Log.h"
#include "garage/CarComponent.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "menu/MenuClips.h"
#include "menu/Rulet.h"
#include "menu/Settings.h"
#include "persistence/MapRoster.h"
#include "persistence/PrefKeys.h"
#include "persistence/StoredValues.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Transform.h"
#include "platform/system/UrlOpener.h"
#include "platform/ui/Text.h"
#include "world/Ragdoll.h"

Instance<Menu> Menu::instance;
int Menu::curMap = 1;
int Menu::curStage = 1;
int Menu::curUpgrade = 0;

namespace {

// The record distance above which the rate-the-game prompt is offered once.
constexpr int kOrderDistance = 8000;
// "IndexCar" counts reward tiers; the reward label shows the money of a tier.
constexpr int kMoneyPerCarIndex = 64;
constexpr int kUpgradeRows = 8;
constexpr int kPromptStars = 5;

}  // namespace

// The texts stand in the order of the language index, since GetStageTime picks one by
// Localization::currentLanguage: 4 is the Japanese text and 7 the Russian one. Moving a text shows
// it to players of another language.
Menu::Menu() : time_("Time: ", "Temps: ", "Zeit: ", "Volta: ", "時間: ", "Czas: ", "Tempo: ", "Время: ", "Hora: ") {
  RegisterControls();
}

void Menu::RegisterControls() {
  // An operation with a bool is two controls, Open... and Close...; one with an
  // int has the argument appended.
  const auto both = [this](const std::string& name, void (Menu::*operation)(bool)) {
    // The operation is captured by value because the lambda outlives this call, and the bool is
    // fixed at registration: "OpenShop" calls OpenShop(true) and "CloseShop" calls
    // OpenShop(false).
    RegisterMethod("Open" + name, [this, operation] { (this->*operation)(true); });
    RegisterMethod("Close" + name, [this, operation] { (this->*operation)(false); });
  };
  both("StageWin", &Menu::OpenStageWin);
  both("Shop", &Menu::OpenShop);
  both("Upgrade", &Menu::OpenUpgrade);
  both("MaxUpgrade", &Menu::OpenMaxUpgrade);
  both("NoMoney", &Menu::OpenNoMoney);
  both("Achievements", &Menu::OpenAchievements);
  both("Settings", &Menu::OpenSettings);
  both("ThanksWin", &Menu::OpenThanksWin);
  both("ExitWin", &Menu::OpenExitWin);
  both("Rulet", &Menu::OpenRulet);
  both("Order", &Menu::OpenOrder);
  both("ClearWin", &Menu::OpenClearWin);
  // The privacy policy is shown by the menu itself; its button accepts it.
  RegisterMethod("AcceptPP", [this] { AcceptPP(false); });
  // Each lambda takes its own copy of i, so "SelectMap3" keeps calling SelectMap(3) after the loop
  // has moved on.
  for (int i = 1; i <= MapRoster::kMaps; ++i) RegisterMethod("SelectMap" + std::to_string(i), [this, i] { SelectMap(i); });
  for (int i = 1; i <= MapRoster::kSlots; ++i) RegisterMethod("SelectStage" + std::to_string(i), [this, i] { SelectStage(i); });
  for (int k = 1; k <= kPromptStars; ++k) RegisterMethod("GetStar" + std::to_string(k), [this, k] { GetStar(k); });
  // Upgrade rows count from zero, unlike maps, stages and stars: the names run from OpenUpWin0 to
  // OpenUpWin7.
  for (int i = 0; i < kUpgradeRows; ++i) RegisterMethod("OpenUpWin" + std::to_string(i), [this, i] { OpenUpWin(i); });
  RegisterMethod("CloseUpWin", [this] { CloseUpWin(); });
  RegisterMethod("OpenCharCarWin", [this] { OpenCharCarWin(); });
  RegisterMethod("CloseExitWin", [this] { CloseExitWin(); });
  RegisterMethod("Exit", [this] { Exit(); });
  RegisterMethod("OpenMarket", [this] { OpenMarket(); });
  RegisterMethod("CloseAll", [this] { CloseAll(); });
  RegisterMethod("CloseEndWin", [this] { CloseEndWin(); });
  RegisterMethod("CloseStartWin", [this] { CloseStartWin(); });
  RegisterMethod("ClearProgress", [this] { ClearProgress(); });
  RegisterMethod("LoadGame", [this] { LoadGame(); });
  // The device's back key (Escape on a desktop) quits at once, without the exit window.
  RegisterMethod("Back", [this] { Exit(); });
  RegisterChampionshipControls();
}

void Menu::Awake() { instance.Publish(this); }

void Menu::Start() {
  Ragdoll::raceKillCount = 0;

  // The record has to exceed the threshold: 8000 does not bring up the prompt, 8001 does.
  if (PlayerPrefs::HasKey(PrefKeys::kRecordDistance) && PlayerPrefs::GetInt(PrefKeys::kRecordDistance) > kOrderDistance &&
      PlayerPrefs::GetInt(PrefKeys::kOrder) != 1) {
    MenuClips::SetActive(orderWin, true);
    // The flag is stored when the prompt appears, not when the player answers, so closing it
    // without a rating also uses up the one offer.
    PlayerPrefs::SetInt(PrefKeys::kOrder, 1);
    PlayerPrefs::Save();
  }

  // The money doubling of a rewarded ad lasts until the menu is entered again.
  PlayerPrefs::SetInt(PrefKeys::kX2Money, 1);
  PlayerPrefs::Save();
  if (x2mon) x2mon->color = {1.0f, 1.0f, 1.0f, 1.0f};

  // ShowMoney copies the amount into the label once, so the saved data is loaded before it.
  if (saveLoadManager) saveLoadManager->LoadData();
  ShowMoney();
  // A stage finished for the first time earns a free spin of the lucky wheel.
  if (SaveLoadManager::nextStage) Rulet::GrantSpin();

  // Without a stored consent the privacy window comes up and the side buttons stay blocked. With
  // consent and a newly finished stage neither branch runs, because the stage window opened at the
  // end of Start takes over.
  if (!PlayerPrefs::HasKey(PrefKeys::kPP)) {
    AcceptPP(true);
    MenuClips::SetActive(lockButtons, true);
  } else if (!SaveLoadManager::nextStage) {
    MenuClips::Play(*this, topBut, "ShowBut");
    MenuClips::Play(*this, rewardBut, "ShowBut");
    MenuClips::SetActive(lockButtons, false);
  }

  if (PlayerPrefs::HasKey(PrefKeys::kIndexCar) && rewMoney) {
    // The tier is read with limits 0 and 7, so the label stays between 0 and 448; tier 3, for
    // example, shows 192.
    rewMoney->text = std::to_string(StoredValues::ReadClamped(PrefKeys::kIndexCar, 0, 7) * kMoneyPerCarIndex);
  }

  GetStartMapStage();
  if (saveLoadManager) saveLoadManager->LoadStage();
  // This comes last because opening the stage window with nextStage set runs LastStage, which
  // clears the flag. The free spin and the side button check above still need it.
  if (SaveLoadManager::nextStage) OpenStageWin(true);
}

void Menu::ShowMoney() {
  if (playerMoney) playerMoney->text = "$ " + std::to_string(Resources::money);
}

// Here open means that a window is opening, so the side buttons hide and both blockers come on. On
// closing, lockButtons goes at once, while lockWin stays active until its "UnLock" clip has run.
void Menu::MoveSideButs(bool open) {
  MenuClips::Play(*this, lockWin, open ? "Lock" : "UnLock");
  MenuClips::SetActive(lockButtons, open);
  MenuClips::Play(*this, topBut, open ? "HideBut" : "ShowBut");
  MenuClips::Play(*this, rewardBut, open ? "HideBut" : "ShowBut");
}

// True shows the privacy window; false records the consent and releases the menu. The key is
// written only on acceptance, so a player who quits with the window open meets it again at the
// next start.
void Menu::AcceptPP(bool open) {
  if (open) {
    MenuClips::SetActive(pp, true);
    MenuClips::Play(*this, lockWin, "Lock");
    MenuClips::SetActive(lockButtons, true);
    return;
  }
  MenuClips::SetActive(lockButtons, false);
  PlayerPrefs::SetString(PrefKeys::kPP, PrefKeys::kAccept);
  PlayerPrefs::Save();
  MenuClips::Play(*this, pp, "HideExitWin");
  MenuClips::Play(*this, topBut, "ShowBut");
  MenuClips::Play(*this, rewardBut, "ShowBut");
  MenuClips::Play(*this, lockWin, "UnLock");
}

void Menu::OpenShop(bool open) {
  MenuClips::Play(*this, shopWin, open ? "ShowWin" : "HideWin");
  MoveSideButs(open);
  isShop = open;
}

void Menu::OpenUpgrade(bool open) {
  if (!open) {
    const int car = SnapScrolling::selectedCarID;
    if (upgrade) {
      // The upgrade data is refreshed before the selected car's model reloads its components.
      upgrade->UpdateAll();
      Transform* model = upgrade->content ? upgrade->content->transform().GetChild(car) : nullptr;
      CarComponent* parts = model ? model->gameObject().GetComponent<CarComponent>() : nullptr;
      if (parts) parts->LoadComponents();
    }
    // The part just bought appears on the carousel car once.
    if (curComponentUp >= 0 && curComponentUp <= 2) PlayUpgradeClip(car, curComponentUp + 3 * car);
    // Part 1 on car 2 plays clip 1 + 3 * 2 = 7. Setting 3 afterwards marks the part as shown, so
    // closing the window again without a new part plays nothing.
    curComponentUp = 3;
  }
  MoveSideButs(open);
  if (upgrade) MenuClips::Play(*this, &upgrade->gameObject(), open ? "ShowWin" : "HideWin");
  if (!open) {
    MenuClips::SetActive(upWin, false);
  } else if (upgrade) {
    // Each opening refreshes the window and starts with the description hidden.
    upgrade->UpdateAll();
    upgrade->ShowDescription(false);
  }
}

void Menu::PlayUpgradeClip(int car, int clip) {
  SnapScrolling* carousel = SnapScrolling::instance.get();
  GameObject* carObject = nullptr;
  if (carousel && car >= 0 && car < static_cast<int>(carousel->instCars.size())) {
    carObject = carousel->instCars[static_cast<std::size_t>(car)].get();
  }
  Animation* animation = carObject ? carObject->GetComponent<Animation>() : nullptr;
  // The clip list is filled in the scene and may be shorter than the cars need. A missing
  // animation or an index outside the list costs a warning, and the upgrade itself is unaffected.
  if (!animation || clip < 0 || clip >= static_cast<int>(ac.size())) {
    Log::Warning("menu: no upgrade clip to show on car " + std::to_string(car));
    return;
  }
  animation->Play(ac[static_cast<std::size_t>(clip)]);
}

void Menu::OpenUpWin(int i) { curUpgrade = i; }

void Menu::CloseUpWin() { MenuClips::SetActive(upWin, false); }

void Menu::OpenMaxUpgrade(bool open) { MenuClips::SetActive(maxUpgradeWin, open); }

void Menu::OpenNoMoney(bool open) {
  // The window and the blocker are switched directly, without clips, so both change at once.
  MenuClips::SetActive(noMoneyWin, open);
  MenuClips::SetActive(lockWin, open);
}

void Menu::OpenAchievements(bool open) {
  MenuClips::Play(*this, achievementsWin, open ? "ShowWin" : "HideWin");
  if (open && achievements) {
    // The window always opens on the list.
    MenuClips::SetActive(achievements->achievMain, true);
    MenuClips::SetActive(achievements->achievParts, false);
    MenuClips::SetActive(achievements->achievDescription, false);
    MenuClips::SetActive(achievements->back, false);
    achievements->ShowAchievements();
  }
  MoveSideButs(open);
}

void Menu::OpenCharCarWin() {
  // A single control serves both directions: each press flips the current state.
  if (charCarWin) charCarWin->SetActive(!charCarWin->activeSelf());
}

void Menu::OpenSettings(bool open) {
  // Init runs on closing as well as on opening. The top and reward buttons play no clip here,
  // unlike in the windows that use MoveSideButs; they are only covered by the blocker.
  if (settings) settings->Init();
  MenuClips::Play(*this, settingsWin, open ? "ShowWin" : "HideWin");
  MenuClips::Play(*this, lockWin, open ? "Lock" : "UnLock");
  MenuClips::SetActive(lockButtons, open);
}

void Menu::OpenThanksWin(bool open) { MenuClips::SetActive(thanksWin, open); }

void Menu::OpenExitWin(bool open) { MenuClips::Play(*this, exitWin, open ? "ShowExitWin" : "HideExitWin"); }

void Menu::CloseExitWin() { MenuClips::Play(*this, exitWin, "HideExitWin"); }

void Menu::Exit() {
  // The event goes out before the quit request.
  GameEvents::Emit("quit", {{"scene", "Menu"}});
  FrameLoop::Get().RequestQuit();
}

void Menu::OpenRulet(bool open) {
  MenuClips::SetActive(ruletWin, open);
  MenuClips::SetActive(lockWin, open);
}

void Menu::OpenOrder(bool open) { MenuClips::SetActive(orderWin, open); }

void Menu::GetStar(int k) {
  // Every star is set again on each press, so a lower rating also empties stars: with k = 3, stars
  // 0 to 2 are filled and 3 and 4 are cleared. An empty reference or a star without a child is
  // skipped.
  for (int i = 0; i < static_cast<int>(star.size()); ++i) {
    Transform* filled = star[static_cast<std::size_t>(i)] ? star[static_cast<std::size_t>(i)]->transform().GetChild(0) : nullptr;
    if (filled) filled->gameObject().SetActive(i < k);
  }
  MenuClips::SetActive(orderButtons, true);
}

void Menu::OpenMarket() { UrlOpener::Open(UrlOpener::StorePageAddress()); }

void Menu::CloseAll() {
  // Both closings run whichever window is open, since a hiding clip on an inactive window is
  // ignored. OpenUpgrade(false) also plays the clip of a part that is still waiting to be shown.
  OpenShop(false);
  OpenUpgrade(false);
  // The closings above leave lockWin fading out; this removes the blocker without waiting for the
  // fade.
  MenuClips::SetActive(lockWin, false);
}

void Menu::CloseEndWin() { MenuClips::SetActive(endWin, false); }

void Menu::CloseStartWin() { MenuClips::SetActive(startWin, false); }

void Menu::OpenClearWin(bool open) { MenuClips::SetActive(clearWin, open); }

// The empty store is saved before the scene loads again, since the new Start decides by its keys.
// The static nextStage would survive the load, and Start would then grant a spin and open the
// stage window for a stage no longer finished.
void Menu::ClearProgress() {
  PlayerPrefs::DeleteAll();
  PlayerPrefs::Save();
  // The scene's records, the money and the selection still hold the old progress;
  // left alone, the next purchase or race would write it back. A fresh menu scene
  // reads everything again from the empty store, privacy window included.
  SaveLoadManager::nextStage = false;
  Resources::money = 0;
  Log::Info("menu: progress cleared; starting the menu as on a first start");
  SceneManager::LoadScene(SceneManager::ActiveBuildIndex());
}

// Only the selection is restored here; the published instance is left as it is.
void Menu::ResetClassWideState() {
  curMap = 1;
  curStage = 1;
  curUpgrade = 0;
}
