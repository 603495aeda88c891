#pragma once

#include <string>
#include <vector>

#include "common/LocalizedText.h"
#include "common/Sequence.h"
#include "common/Vec2.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

class AudioSource;
class Championship;
class Collider;
class SaveLoadManager;
class Slider;
class Text;

// The race manager of one run on one stage: which map and stage, daylight,
// stop-watch, distance bar, lives, pause and the stage end.
class GameManager final : public Component {
 public:
  GameManager();

  static Instance<GameManager> instance;
  // The player met a negative box effect in this run.
  static bool isNegative;
  // Back to the values above as the program started (a new session, each test).
  static void ResetClassWideState();

  // --- scene values ---
  Ref<GameObject> stages;      // one child per stage of this map
  std::vector<Vec2> endPos;    // per stage: x is where the stage ends
  Ref<SaveLoadManager> saveLoadManager;
  Ref<Text> remTimeText;       // daylight
  Ref<Text> racingTimeText;    // stop-watch
  Ref<GameObject> stopWatch;
  Ref<Slider> sliderDistance;
  Ref<Slider> sliderRecordDistanceMap;
  Ref<GameObject> pauseWin;
  Ref<GameObject> lockWin;
  Ref<AudioSource> music;
  std::vector<Ref<GameObject>> enableLifes;  // icon i hides when the lives drop to i
  Ref<Collider> roadCollider;
  Ref<GameObject> transiction;  // the transition overlay of the closing sequence

  // --- the result window (child 0 is the title; child 13 shows when the count-up ends) ---
  Ref<GameObject> resultWin;
  Ref<GameObject> bonusWin;
  Ref<Text> bonusText;
  Ref<Slider> sliderResultDistance;
  Ref<Slider> sliderRecordDistance;
  Ref<Text> distanceText;
  Ref<Text> zombieText;
  Ref<Text> destoiesText;
  Ref<Text> avSpeedText;
  Ref<Text> distanceTextDol;
  Ref<Text> zombieTextDol;
  Ref<Text> destroiesTextDol;
  Ref<Text> avSpeedTextDol;
  Ref<Text> distPlusText;
  Ref<Text> zombiePlusText;
  Ref<Text> destrPlusText;
  Ref<Text> totalMoneyText;
  Ref<GameObject> toBeCont;  // the to-be-continued screen with its credits label
  Ref<GameObject> endMusic;
  Ref<AudioSource> audioSoucres;
  std::string clip;          // the closing scream
  Ref<Championship> championship;
  LocalizedText foot;
  LocalizedText mile;

  // The run is on (the racing time counts): a race control was used. Once the car
  // has reached its end (finish, no way on) nothing starts the run again.
  void StartRace();
  // The run is over: the finish, the end trigger, the sun, too slow, a crash. The
  // result follows separately (ShowResult).
  void EndRace();

  // --- run state ---
  int curMap = 0;    // zero-based
  int curStage = 0;  // zero-based
  bool isStageDone = false;
  bool isRace = false;     // written only through StartRace and EndRace
  bool isEndRace = false;
  float racingTime = 0.0f;
  std::string timeRacingText;
  float remainingTime = 61.0f;  // daylight; the sun sets at 1
  bool isSunHasSet = false;
  int countLife = 3;
  int timeStep = 0;  // daylight per life used; 0 counts as 10
  bool isPause = false;
  bool isFad = false;
  bool isShowResult = false;
  int startMoney = 0;
  int totalMon = 0;
  int bonusMon = 0;
  float distSn = 0.0f;   // the run's distance, whole world units
  float curDist = 0.0f;  // the result bar's count-up

  void Awake() override;
  void Start() override;
  void Update() override;

  void InitializeStage();
  bool CheckStage();
  void SetSliderRecord();
  void UseLife();
  void OpenMenu(bool open);
  // The stage's stored slot in the stage record.
  int StageSlot() const;

  // The distance achievement tick, every 3 seconds of a race.
  void SaveDistance();

  // The run's results: the result window's lines, money, records, best times and the
  // next stage. Also tells the outside (a "result" event with start x, end x, title).
  void ShowResult(float startPos, float endPosition, const std::string& title);
  void ShowResultDone();
  void QuietTheRaceUnderTheResultWindow();
  void PlayCountUpTick();
  // The result window's count-up, each frame while it is up.
  void ShowScore();
  // Marks the next stage of the game completed.
  void UnLockStage();
  // The rewarded ad of the result window paid out.
  void GetBonus();
  void CloseBonus();
  // The closing scream and the to-be-continued screen after the last stage (each
  // also tells the outside: a "closing" event).
  void GetScream();
  void ShowToBeContinue();
  Sequence ShowCredits();
  // The three credit screens: a heading line and a name line each.
  static const char* const kCredits[3];

 private:
  bool isFinish_ = false;  // the final stage of the game was completed
  bool bonusPaid_ = false;  // the result window's bonus was paid for this run
};
