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

// Upgrade and Championship, which Menu refers to, are registered by RegisterGarageComponents and
// RegisterRatingComponents, so a scene holding all of them needs those calls on the same registry
// too.
void RegisterMenuComponents(ComponentRegistry& registry) {
  // Keys belong to their component type, so the same key can appear under several: "playerMoney"
  // is also read by Upgrade and Resources, and "pp" by Settings. Changing one here leaves the
  // others as they are.
  registry.Add<Menu>("Menu", [](Menu& c, auto& v) {
    v("maps", c.maps);
    v("mapsInfo", c.mapsInfo);
    v("mapsLock", c.mapsLock);
    v("stagesLock", c.stagesLock);
    v("stageLighters", c.stageLighters);
    v("stars", c.stars);
    v("curMapStage", c.curMapStage);
    v("startMapStage", c.startMapStage);
    v("stageWin", c.stageWin);
    v("lockStageWin", c.lockStageWin);
    v("mainPanel", c.mainPanel);
    v("garageBut", c.garageBut);
    v("topBut", c.topBut);
    v("rewardBut", c.rewardBut);
    v("startLock", c.startLock);
    v("loadingIcon", c.loadingIcon);
    v("startBut", c.startBut);
    v("lockWin", c.lockWin);
    v("lockButtons", c.lockButtons);
    v("shopWin", c.shopWin);
    v("upWin", c.upWin);
    v("achievementsWin", c.achievementsWin);
    v("settingsWin", c.settingsWin);
    v("exitWin", c.exitWin);
    v("pp", c.pp);
    v("orderWin", c.orderWin);
    v("orderButtons", c.orderButtons);
    v("ruletWin", c.ruletWin);
    v("thanksWin", c.thanksWin);
    v("noMoneyWin", c.noMoneyWin);
    v("maxUpgradeWin", c.maxUpgradeWin);
    v("charCarWin", c.charCarWin);
    v("endWin", c.endWin);
    v("startWin", c.startWin);
    v("clearWin", c.clearWin);
    v("star", c.star);
    // This and the next two are references to other components, not windows; the windows opened
    // for them have their own keys, such as "upWin" and "settingsWin".
    v("upgrade", c.upgrade);
    v("achievements", c.achievements);
    v("settings", c.settings);
    v("playerMoney", c.playerMoney);
    v("rewMoney", c.rewMoney);
    v("x2mon", c.x2mon);
    v("saveLoadManager", c.saveLoadManager);
    v("champWin", c.champWin);
    v("profileWin", c.profileWin);
    v("flagCountry", c.flagCountry);
    v("championship", c.championship);
    v("ac", c.ac);
  });
  // Settings refers to Menu through "menu" and Menu refers back through "settings". Whichever
  // object comes first in the scene, one of the two names points at something later, so neither
  // link can rely on the order of objects.
  registry.Add<Settings>("Settings", [](Settings& c, auto& v) {
    // "sound" and "music" are separate fields from "soundBut" and "musicBut"; the keys differ only
    // by the ending, so a mix-up is easy to miss.
    v("sound", c.sound);
    v("music", c.music);
    v("soundBut", c.soundBut);
    v("musicBut", c.musicBut);
    v("ghostBut", c.ghostBut);
    v("creditsWin", c.creditsWin);
    v("attributions", c.attributions);
    v("pp", c.pp);
    v("menu", c.menu);
    v("languages", c.languages);
  });
  // Count and offset are passed without a FieldRange, unlike the carCount and carOffset of
  // SnapScrolling, so no limits are declared for them here.
  registry.Add<StageScroll>("StageScroll", [](StageScroll& c, auto& v) {
    v("stageCount", c.stageCount);
    v("stageOffset", c.stageOffset);
    // One template name serves the whole strip, where SnapScrolling takes a list of them.
    v("stageTemplate", c.stageTemplate, NameOf::Template);
  });
  // This "music" is a list of names, while the key of the same name in Settings fills a field of
  // that component; the two are unrelated in the scene data.
  registry.Add<Sound>("Sound", [](Sound& c, auto& v) {
    v("music", c.music);  // clip names
    v("audioSource", c.audioSource);
  });
  registry.Add<Rulet>("Rulet", [](Rulet& c, auto& v) {
    v("prizes", c.prizes);
    v("spinsText", c.spinsText);
    v("resultText", c.resultText);
    v("spinButton", c.spinButton);
    v("wheel", c.wheel);
  });
}
