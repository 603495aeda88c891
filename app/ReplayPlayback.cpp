/*
 * Turns a recording back into a live run and judges whether it came out the same. Start writes the
 * recorded choices into PlayerPrefs and loads the race scene, and a scene change hook puts the
 * carried state back before that scene is built. Step then runs the recorded frames, pressing
 * buttons through Press, while OnEvent gathers the digest and the result from the events those
 * frames raise. Difference compares both with the recording, so ask it once Step has returned
 * false.
 */
#include "ReplayPlayback.h"

#include <cstdio>

#include "GameSession.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "persistence/RecordSizes.h"
#include "persistence/SaveData.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/data/Json.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"
#include "world/BoxPiece.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"
#include "world/Weapon.h"

namespace {

// Three decimals, for messages only. Difference compares the full values, so two numbers can read
// alike in a message and still count as different.
std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f", value);
  return text;
}

}  // namespace

ReplayPlayback::ReplayPlayback(GameSession& session, Replay replay, EventSink sink)
    : session_(session), replay_(std::move(replay)), sink_(std::move(sink)) {
  // The hook acts only while armed_ is set, so a scene change that Start did not ask for leaves
  // the state alone.
  FrameLoop::Get().AddSceneChangeHook([this] {
    if (armed_) ApplyStartState();
  });
  GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) { OnEvent(kind, fields); });
}

ReplayPlayback::~ReplayPlayback() { GameEvents::SetListener(nullptr); }

// Must run before the first Step. The store is filled before the scene loads, and the counters are
// cleared after the loading frame, so a restart begins from the same state as a first start.
void ReplayPlayback::Start() {
  PlayerPrefs::DeleteAll();
  PlayerPrefs::SetInt(PrefKeys::kCurrentMap, replay_.map);
  PlayerPrefs::SetInt(PrefKeys::kCurrentStage, replay_.stage);
  PlayerPrefs::SetInt(PrefKeys::kCar, replay_.car);
  SaveData upgrades;
  upgrades.UpgradeInit(RecordSizes::kCars);
  // The car number indexes the upgrade arrays directly, so it must be below the car count given to
  // UpgradeInit. Other cars keep their initial upgrades.
  const auto car = static_cast<std::size_t>(replay_.car);
  const ReplayUpgrades& u = replay_.upgrades;
  upgrades.upSpeed[car] = u.speed;
  upgrades.upSusp[car] = u.suspension;
  upgrades.upTire[car] = u.tire;
  upgrades.upBoost[car] = u.boost;
  upgrades.upTank[car] = u.tank;
  upgrades.upRecovery[car] = u.recovery;
  upgrades.upDefence[car] = u.defence;
  upgrades.upWeapon[car] = u.weapon;
  PlayerPrefs::SetString(PrefKeys::kData, JsonUtility::ToJson(upgrades));
  if (!replay_.stageRecord.empty()) PlayerPrefs::SetString(PrefKeys::kDataStage, replay_.stageRecord);
  // A negative volume means none was stored: the key then stays missing after DeleteAll. A volume
  // of 0 is a real setting and is written.
  if (replay_.storedSound >= 0.0f) PlayerPrefs::SetFloat(PrefKeys::kSound, replay_.storedSound);
  if (replay_.storedMusic >= 0.0f) PlayerPrefs::SetFloat(PrefKeys::kMusic, replay_.storedMusic);
  // The privacy question was answered before any race could start.
  PlayerPrefs::SetString(PrefKeys::kPP, PrefKeys::kAccept);
  PlayerPrefs::Save();
  // This static lives outside the store, so filling PlayerPrefs does not set it.
  SnapScrolling::selectedCarID = replay_.car;

  // The scene change happens at the end of a frame; the start state goes back in
  // between the old scene's end and the new scene's build, as it was recorded.
  armed_ = true;
  // Scene numbers are one above map numbers: map 0 loads scene 1.
  FrameLoop::Get().LoadScene(replay_.map + 1);
  GameEvents::SetListener(nullptr);  // the old scene's last frame is not the run's
  // A frame of zero length carries out the scene change, and the hook runs ApplyStartState within
  // it. The listener returns only afterwards, so events raised while the new scene is built are
  // not counted either.
  session_.RunFrame(0.0f);
  GameEvents::SetListener([this](const std::string& kind, const GameEvents::Fields& fields) { OnEvent(kind, fields); });
  run_ = 0;
  inRun_ = 0;
  frame_ = 0;
  seconds_ = 0.0;
  // Taken after the loading frame, so RecordedClock starts exactly at the recorded start time.
  startClock_ = Time::GameTime();
  digest_ = {};
  seen_ = {};
  missingControl_.clear();
}

// Disarms itself first, so it applies once per Start. Most of these values are statics that
// outlive a scene, so they would otherwise keep what the previous run left in them.
void ReplayPlayback::ApplyStartState() {
  armed_ = false;
  // The random source is put back by its seed and the number of draws already made, so the next
  // draw is the one the recorded run got.
  Random::Restore({replay_.seed, replay_.randomDraws});
  FrameLoop::Get().SetStepAccumulator(replay_.stepAccumulator);
  Time::SetTimeScale(replay_.timeScale);
  CarController::strength = replay_.strength;
  const ReplayCarried& c = replay_.carried;
  Ragdoll::countSucKill = c.comboKills;
  Ragdoll::timeKill = c.comboSeconds;
  Ragdoll::changeVoice = c.voiceChange;
  Ragdoll::isDirty = c.dirty;
  Ragdoll::isLimitShit = c.voiceResting;
  BoxPiece::isExplode = c.pieceBlast;
  Weapon::patronCount = c.ammunition;
  CarController::startSpeed = c.startSpeed;
  CarController::grounded = c.grounded;
  Localization::currentLanguage = replay_.language;
}

bool ReplayPlayback::Done() const { return run_ >= replay_.frames.size(); }

// Equal frames are stored as one run with a count. With a count of 3, the presses happen before
// the first frame, inRun_ goes 1, 2, 3, and the third call moves on to the next run.
bool ReplayPlayback::Step() {
  if (Done()) return false;
  const ReplayFrameRun& run = replay_.frames[run_];
  if (inRun_ == 0) {
    for (const ReplayTransition& transition : run.transitions) Press(transition);
  }
  session_.RunFrame(run.seconds);
  // Adds the game's own delta after the frame, not run.seconds, so the sum follows the time scale.
  seconds_ += Time::DeltaTime();
  ++frame_;
  if (++inRun_ >= run.count) {
    ++run_;
    inRun_ = 0;
  }
  return true;
}

// With a recorded start of 12, startClock_ at 2 and the game clock now at 5, this gives 15.
double ReplayPlayback::RecordedClock() const { return replay_.startGameTime + (Time::GameTime() - startClock_); }

void ReplayPlayback::Press(const ReplayTransition& transition) {
  const std::string& name = replay_.controls[transition.control];
  GameObject* object = SceneManager::GetActiveScene().FindIncludingInactive(name);
  Button* button = object ? object->GetComponent<Button>() : nullptr;
  if (!button) {
    // Only the first missing control is kept. The playback goes on without the press, and
    // Difference reports this name ahead of anything else.
    if (missingControl_.empty()) missingControl_ = name;
    return;
  }
  if (transition.pressed) {
    button->Press();
  } else {
    button->Release();
  }
}

// The result event is still counted, but nothing after it is. Step raises frame_ after running the
// frame, so events of the first frame carry number 0.
void ReplayPlayback::OnEvent(const std::string& kind, const GameEvents::Fields& fields) {
  if (!ReplayEventDigest::Counts(kind) || seen_.hasResult) return;
  digest_.Add(frame_, kind, fields);
  if (sink_) sink_(kind, fields);
  if (kind != "result") return;
  seen_.hasResult = true;
  for (const auto& [name, value] : fields) {
    // A field of another type is passed over and leaves the default in seen_, which then shows up
    // as a difference.
    if (name == "start" && std::holds_alternative<float>(value)) seen_.startX = std::get<float>(value);
    if (name == "end" && std::holds_alternative<float>(value)) seen_.endX = std::get<float>(value);
    if (name == "title" && std::holds_alternative<std::string>(value)) seen_.title = std::get<std::string>(value).substr(0, 256);
  }
  // These are read while the result event is being raised, before later frames can change them.
  // Without a manager or car the defaults stay.
  if (CarManager::instance && CarManager::instance->currentCar) seen_.finished = CarManager::instance->currentCar->isFinish;
  if (GameManager::instance) seen_.racingTime = GameManager::instance->racingTime;
  seen_.kills = Ragdoll::raceKillCount;
  seen_.objects = DestroyObj::countBox;
}

// The checks go from the most telling cause to the most general, and the first that fails gives
// the message. A missing button comes first because it can bring about the other differences.
std::string ReplayPlayback::Difference() const {
  const ReplayOutcome& want = replay_.outcome;
  if (!missingControl_.empty()) return "the replay presses " + missingControl_ + ", which this game's race does not have";
  if (want.hasResult != seen_.hasResult) {
    return want.hasResult ? "the recorded run ended with \"" + want.title + "\", but the playback reached no result"
                          : "the recorded run was left before its result, but the playback reached one";
  }
  // A run that was left early has no result to compare, so it is judged by its events alone.
  if (want.hasResult) {
    if (want.title != seen_.title) return "the recorded run ended with \"" + want.title + "\", the playback with \"" + seen_.title + "\"";
    if (want.endX != seen_.endX || want.startX != seen_.startX) {
      return "the recorded run ended at x " + Number(want.endX) + ", the playback at x " + Number(seen_.endX);
    }
    if (want.finished != seen_.finished) return "the recorded run and the playback disagree on reaching the stage end";
    if (want.racingTime != seen_.racingTime) {
      return "the recorded run took " + Number(want.racingTime) + " s, the playback " + Number(seen_.racingTime) + " s";
    }
    if (want.kills != seen_.kills) return "the recorded run killed " + std::to_string(want.kills) + " zombies, the playback " + std::to_string(seen_.kills);
    if (want.objects != seen_.objects) {
      return "the recorded run destroyed " + std::to_string(want.objects) + " objects, the playback " + std::to_string(seen_.objects);
    }
  }
  // Catches runs that end alike but differ on the way. With 12 events on both sides and another
  // digest, the message ends "the playback 12 different ones".
  if (want.eventCount != digest_.count() || want.eventDigest != digest_.value()) {
    return "the recorded run showed " + std::to_string(want.eventCount) + " events, the playback " + std::to_string(digest_.count()) +
           (want.eventCount == digest_.count() ? " different ones" : "");
  }
  return {};
}
