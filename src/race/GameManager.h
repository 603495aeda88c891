#pragma once

#include <string>
#include <vector>

#include "common/Vec2.h"
#include "platform/Component.h"
#include "platform/Ref.h"

class AudioSource;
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

  // --- run state ---
  int curMap = 0;    // zero-based
  int curStage = 0;  // zero-based
  bool isStageDone = false;
  bool isRace = false;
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

  // The run's results. Stand-in until the result window lands: it tells the outside
  // (a "result" event with the start and end x and the title) and nothing else.
  void ShowResult(float startPos, float endPosition, const std::string& title);
  // The result window's count-up, each frame while it is up. Stand-in: nothing to
  // count until the result window lands.
  void ShowScore();
  // The closing scream and the to-be-continued screen after the last stage. Stand-ins
  // until the result window lands: they tell the outside ("closing" events).
  void GetScream();
  void ShowToBeContinue();

 private:
  bool isFinish_ = false;  // the final stage of the game was completed
};
