#pragma once

#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class Achievements;
class Button;
class Championship;
class SaveLoadManager;
class Settings;
class Text;
class Upgrade;

// The menu scene's hub: map and stage selection, the side buttons and the input
// blockers every window shares, the windows' open and close operations, and what
// the menu does when its scene starts. One per menu scene.
//
// Windows open and close by playing clips on their objects ("ShowWin"/"HideWin",
// "ShowExitWin"/"HideExitWin", "SelectStage"/"HideStage", "ShowBut"/"HideBut",
// "Lock"/"UnLock"); small windows are activated and deactivated. A reference the
// scene leaves empty is skipped, so a window that is not in the scene yet costs a
// warning at build time and nothing at run time.
//
// Every operation a button calls is registered by its control name: `OpenShop` for
// OpenShop(true), `CloseShop` for OpenShop(false), `SelectMap3` for SelectMap(3).
class Menu final : public Component {
 public:
  Menu();

  static Instance<Menu> instance;
  // The selection, one-based; mirrors "CurrentMap" and "CurrentStage".
  static int curMap;
  static int curStage;
  // The upgrade row last opened (0..7); the garage writes it too.
  static int curUpgrade;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- map and stage selection (scene values) ---
  Ref<GameObject> maps;           // six map pictures; only the selected one is active
  Ref<GameObject> mapsInfo;       // six info panels: child 0 the best time, child 3 the time points
  Ref<GameObject> mapsLock;       // six entries; child 2 of each is the map's lock icon
  Ref<GameObject> stagesLock;     // three stage slots: image, button, child 0 an overlay
  Ref<GameObject> stageLighters;  // three highlights, one per slot
  Ref<GameObject> stars;          // sixteen stars, child L for stage L, each with its pop clip
  Ref<GameObject> curMapStage;    // "map-stage" label inside the stage window
  Ref<GameObject> startMapStage;  // "map-stage" label on the main panel
  Ref<GameObject> stageWin;
  Ref<GameObject> lockStageWin;
  Ref<GameObject> mainPanel;
  Ref<GameObject> garageBut;
  Ref<GameObject> topBut;
  Ref<GameObject> rewardBut;
  Ref<GameObject> startLock;
  Ref<GameObject> loadingIcon;
  // The button that calls LoadGame: it can be pressed only while the selected
  // stage is unlocked, so a locked stage is never raced.
  Ref<Button> startBut;

  // --- windows (scene values) ---
  Ref<GameObject> lockWin;      // full-screen blocker
  Ref<GameObject> lockButtons;  // blocker over the side buttons
  Ref<GameObject> shopWin;
  Ref<Upgrade> upgrade;         // its object is the upgrade window
  Ref<GameObject> upWin;
  Ref<GameObject> achievementsWin;
  Ref<Achievements> achievements;
  Ref<GameObject> settingsWin;
  Ref<Settings> settings;
  Ref<GameObject> exitWin;
  Ref<GameObject> pp;           // privacy-policy window
  Ref<GameObject> orderWin;     // rate-the-game prompt
  std::vector<Ref<GameObject>> star;  // its five stars; child 0 of each is the filled look
  Ref<GameObject> orderButtons;
  Ref<GameObject> ruletWin;
  Ref<GameObject> thanksWin;
  Ref<GameObject> noMoneyWin;
  Ref<GameObject> maxUpgradeWin;
  Ref<GameObject> charCarWin;
  Ref<GameObject> endWin;
  Ref<GameObject> startWin;
  Ref<Text> playerMoney;
  Ref<Text> rewMoney;
  Ref<Text> x2mon;
  // Clip names played on a carousel car after an upgrade: three per car, index
  // part + 3 * car id (part 0 tyres, 1 first weapon, 2 defence).
  std::vector<std::string> ac;
  Ref<GameObject> clearWin;     // asks before ClearProgress wipes everything
  Ref<SaveLoadManager> saveLoadManager;
  // The championship (MenuChampionship.cpp): its window, the profile window, the
  // parent of the flag buttons' images, and the rating client.
  Ref<GameObject> champWin;
  Ref<GameObject> profileWin;
  Ref<GameObject> flagCountry;
  Ref<Championship> championship;

  // Which new part the next closing of the upgrade window shows: 0, 1, 2, or 3 for none.
  int curComponentUp = 3;
  bool isShop = false;

  void Awake() override;
  void Start() override;

  // --- map and stage selection ---
  void GetStartMapStage();
  void OpenStageWin(bool open);
  void SelectMap(int i);
  void SelectStage(int i);
  bool CheckComplete();
  void CheckStages();
  void StageFive();
  void LastStage();
  int ConvertMap(int k);
  int ConvertStage(int k);
  void GetStageTime();
  Sequence StarAnimation(int starIndex);
  void LoadGame();
  Sequence StartGameLocation();

  // Index into the unlock flags of a selection, and the number of its stored
  // best-time keys (the two differ on map 6).
  static int RoadIndex(int map, int stage);
  static int RecordNumber(int map, int stage);

  // --- windows ---
  void MoveSideButs(bool open);
  void AcceptPP(bool open);
  void OpenShop(bool open);
  void OpenUpgrade(bool open);
  void OpenUpWin(int i);
  void CloseUpWin();
  void OpenMaxUpgrade(bool open);
  void OpenNoMoney(bool open);
  void OpenAchievements(bool open);
  void OpenCharCarWin();
  void OpenSettings(bool open);
  void OpenThanksWin(bool open);
  void OpenExitWin(bool open);
  void CloseExitWin();
  void Exit();
  void OpenRulet(bool open);
  void OpenOrder(bool open);
  void GetStar(int k);
  void OpenMarket();
  void CloseAll();
  void CloseEndWin();
  void CloseStartWin();
  // Deletes every key of the store, then starts the menu again as on a first start.
  void ClearProgress();
  void OpenClearWin(bool open);
  void OpenChamp(bool open);
  void CreateProfile(bool open);

 private:
  void RegisterControls();
  void RegisterChampionshipControls();
  // Stage `index` is unlocked and its map's scene is in this build.
  bool Playable(int index) const;
  // Plays clip `ac[clip]` on car `car` of the garage carousel.
  void PlayUpgradeClip(int car, int clip);
  // The selection's lock state where the player sees it: the label red while the
  // selected stage is locked, the start button pressable only while it is not.
  void ShowSelectionLock();
  void ShowMapStage(GameObject* labelHolder, int map, int stage);
  void ShowMoney();

  LocalizedText time_;
  int starPop_ = 0;  // the running star pop, if any
};
