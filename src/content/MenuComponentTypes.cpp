// Scene-data factories for the menu. Object references are names of scene
// objects; a window another part of the game has not put into the scene yet
// leaves its reference empty with one warning, and the menu skips it.
#include "content/MenuComponentTypes.h"

#include "achievements/Achievements.h"
#include "content/ComponentRegistry.h"
#include "garage/Upgrade.h"
#include "menu/Menu.h"
#include "menu/Rulet.h"
#include "menu/Settings.h"
#include "menu/Sound.h"
#include "menu/StageScroll.h"
#include "persistence/SaveLoadManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "rating/Championship.h"

namespace {

void MakeMenu(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Menu& menu = object.AddComponent<Menu>();
  const std::pair<const char*, Ref<GameObject>*> objects[] = {
      {"maps", &menu.maps},
      {"mapsInfo", &menu.mapsInfo},
      {"mapsLock", &menu.mapsLock},
      {"stagesLock", &menu.stagesLock},
      {"stageLighters", &menu.stageLighters},
      {"stars", &menu.stars},
      {"curMapStage", &menu.curMapStage},
      {"startMapStage", &menu.startMapStage},
      {"stageWin", &menu.stageWin},
      {"lockStageWin", &menu.lockStageWin},
      {"mainPanel", &menu.mainPanel},
      {"garageBut", &menu.garageBut},
      {"topBut", &menu.topBut},
      {"rewardBut", &menu.rewardBut},
      {"startLock", &menu.startLock},
      {"loadingIcon", &menu.loadingIcon},
      {"lockWin", &menu.lockWin},
      {"lockButtons", &menu.lockButtons},
      {"shopWin", &menu.shopWin},
      {"upWin", &menu.upWin},
      {"achievementsWin", &menu.achievementsWin},
      {"settingsWin", &menu.settingsWin},
      {"exitWin", &menu.exitWin},
      {"pp", &menu.pp},
      {"orderWin", &menu.orderWin},
      {"orderButtons", &menu.orderButtons},
      {"ruletWin", &menu.ruletWin},
      {"thanksWin", &menu.thanksWin},
      {"noMoneyWin", &menu.noMoneyWin},
      {"maxUpgradeWin", &menu.maxUpgradeWin},
      {"charCarWin", &menu.charCarWin},
      {"endWin", &menu.endWin},
      {"startWin", &menu.startWin},
      {"clearWin", &menu.clearWin},
  };
  for (const auto& [key, target] : objects) context.ResolveObject(fields, key, *target);
  context.ResolveObjects(fields, "star", menu.star);
  context.ResolveComponent(fields, "upgrade", menu.upgrade);
  context.ResolveComponent(fields, "achievements", menu.achievements);
  context.ResolveComponent(fields, "settings", menu.settings);
  context.ResolveComponent(fields, "playerMoney", menu.playerMoney);
  context.ResolveComponent(fields, "rewMoney", menu.rewMoney);
  context.ResolveComponent(fields, "x2mon", menu.x2mon);
  context.ResolveComponent(fields, "saveLoadManager", menu.saveLoadManager);
  context.ResolveObject(fields, "champWin", menu.champWin);
  context.ResolveObject(fields, "profileWin", menu.profileWin);
  context.ResolveObject(fields, "flagCountry", menu.flagCountry);
  context.ResolveComponent(fields, "championship", menu.championship);
  fields.Read("ac", menu.ac);
}

void MakeSettings(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Settings& settings = object.AddComponent<Settings>();
  context.ResolveComponent(fields, "sound", settings.sound);
  context.ResolveComponent(fields, "music", settings.music);
  context.ResolveObject(fields, "soundBut", settings.soundBut);
  context.ResolveObject(fields, "musicBut", settings.musicBut);
  context.ResolveObject(fields, "ghostBut", settings.ghostBut);
  context.ResolveObject(fields, "creditsWin", settings.creditsWin);
  context.ResolveObject(fields, "attributions", settings.attributions);
  context.ResolveObject(fields, "pp", settings.pp);
  context.ResolveComponent(fields, "menu", settings.menu);
  context.ResolveObject(fields, "languages", settings.languages);
}

void MakeStageScroll(GameObject& object, const SceneFields& fields, SceneBuildContext&) {
  StageScroll& scroll = object.AddComponent<StageScroll>();
  fields.Read("stageCount", scroll.stageCount);
  fields.Read("stageOffset", scroll.stageOffset);
  fields.Read("stageTemplate", scroll.stageTemplate);
}

void MakeSound(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Sound& sound = object.AddComponent<Sound>();
  fields.Read("music", sound.music);
  context.ResolveComponent(fields, "audioSource", sound.audioSource);
}

void MakeRulet(GameObject& object, const SceneFields& fields, SceneBuildContext& context) {
  Rulet& rulet = object.AddComponent<Rulet>();
  fields.Read("prizes", rulet.prizes);
  context.ResolveComponent(fields, "spinsText", rulet.spinsText);
  context.ResolveComponent(fields, "resultText", rulet.resultText);
  context.ResolveComponent(fields, "spinButton", rulet.spinButton);
  context.ResolveObject(fields, "wheel", rulet.wheel);
}

}  // namespace

void RegisterMenuComponents(ComponentRegistry& registry) {
  registry.Register("Menu", MakeMenu);
  registry.Register("Settings", MakeSettings);
  registry.Register("StageScroll", MakeStageScroll);
  registry.Register("Sound", MakeSound);
  registry.Register("Rulet", MakeRulet);
}
