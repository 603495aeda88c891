/*
 * Records a race as its start state, the presses before each frame, sampled car poses and an
 * outcome, and hands it to the library. SceneChanging takes the start state, and FrameEnded
 * notices the finished load and calls Begin. From then on FrameBegins files the presses gathered
 * since the last frame, and FrameEnded samples the pose and closes the run. OnButton and OnEvent
 * come in through callbacks. End moves the run from replay_ to toKeep_, and Keep writes it.
 */
#include "replay/ReplayRecorder.h"

#include "common/Log.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "persistence/PrefKeys.h"
#include "persistence/SaveLoadManager.h"
#include "persistence/StoredValues.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Random.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"
#include "race/GameManager.h"
#include "replay/Ghost.h"
#include "replay/ReplayFile.h"
#include "vehicle/CarController.h"
#include "vehicle/CarManager.h"
#include "world/BoxPiece.h"
#include "world/DestroyObj.h"
#include "world/Ragdoll.h"
#include "world/Weapon.h"

namespace {

// Null when there is no car manager or no current car, so callers must check.
CarController* RaceCar() { return CarManager::instance ? CarManager::instance->currentCar.get() : nullptr; }

template <class Values>
auto At(const Values& values, int index) {
  using Value = typename std::decay_t<decltype(*values)>::value_type;
  // A missing list or an index outside it gives the type's zero value, so the upgrades can be read
  // without checking each list.
  return values && index >= 0 && index < static_cast<int>(values->size()) ? (*values)[static_cast<std::size_t>(index)]
                                                                          : Value{};
}

}  // namespace

ReplayRecorder::ReplayRecorder(std::filesystem::path folder, std::string version)
    : library_(std::move(folder)), version_(std::move(version)) {
  // Both callbacks hold this pointer, so the recorder must stay at its address until the
  // destructor clears them.
  Button::SetObserver([this](Button& button, bool pressed) { OnButton(button, pressed); });
  GameEvents::SetRecorder([this](const std::string& kind, const GameEvents::Fields& fields) { OnEvent(kind, fields); });
}

ReplayRecorder::~ReplayRecorder() {
  Button::SetObserver(nullptr);
  GameEvents::SetRecorder(nullptr);
  // End only sets the run aside in toKeep_, so Keep has to follow it for a race cut off here to
  // reach the disk.
  if (recording_) End(false);
  if (toKeep_) Keep();
}

// Takes the values a run starts from before the new scene can alter them. Begin runs only after
// the load, when the random source, for one, may have moved on.
void ReplayRecorder::SceneChanging() {
  // The old scene is gone: a run still being recorded was left without a result.
  if (recording_) End(false);
  const Random::Position random = Random::CurrentPosition();
  snapshot_.seed = random.seed;
  snapshot_.draws = random.draws;
  snapshot_.stepAccumulator = FrameLoop::Get().stepAccumulator();
  snapshot_.timeScale = Time::TimeScale();
  snapshot_.strength = CarController::strength;
  // Filled by position, so the order must follow the members of ReplayCarried.
  snapshot_.carried = {Ragdoll::countSucKill, Ragdoll::timeKill,   Ragdoll::changeVoice,
                       Ragdoll::isDirty,      Ragdoll::isLimitShit, BoxPiece::isExplode,
                       Weapon::patronCount,   CarController::startSpeed, CarController::grounded};
  snapshot_.language = Localization::currentLanguage;
}

// Files the presses gathered since the last frame under the frame now starting. A run's presses
// belong before its first frame only, so later frames of the same length can join it: three equal
// frames with a press before the second become a run of 1 without presses and a run of 2 with one.
void ReplayRecorder::FrameBegins(float seconds) {
  inFrame_ = true;
  if (!recording_) return;
  std::vector<ReplayFrameRun>& frames = replay_->frames;
  // Compared exactly, because one length stands for all frames of the run.
  if (pending_.empty() && !frames.empty() && frames.back().seconds == seconds) {
    ++frames.back().count;
  } else {
    frames.push_back({1, seconds, std::move(pending_)});
  }
  // A moved-from vector is not promised to be empty, so it is cleared before new presses are
  // added.
  pending_.clear();
}

void ReplayRecorder::FrameEnded() {
  inFrame_ = false;
  if (recording_) {
    seconds_ += Time::DeltaTime();
    ++frame_;
    SamplePose();
    if (frame_ == 1) {
      // The race has read its upgrades in its first Starts: keep what it read.
      const CarController* car = RaceCar();
      if (car && car->saveLoadManager) {
        const LoadData& values = car->saveLoadManager->dataLoad;
        const int index = StoredValues::SelectedCar();
        replay_->upgrades = {At(values.upSpeed, index),   At(values.upSusp, index),     At(values.upTire, index),
                             At(values.upBoost, index),   At(values.upTank, index),     At(values.upRecovery, index),
                             At(values.upDefence, index), At(values.upWeapon, index)};
      }
    }
    // The run ends here and not in OnEvent, so the frame that brought the result is still counted
    // and gets its pose.
    if (resultSeen_) {
      End(true);
    } else if (frame_ >= ReplayFile::kMaxFrames) {
      Log::Warning("replay: the run is longer than a replay can hold; it is kept up to here");
      End(false);
    }
  }
  // A changed count means a scene was loaded since the last look. Only one with both managers is a
  // race, and its recording starts with the next frame.
  const int loads = FrameLoop::Get().sceneLoadCount();
  if (loads != sceneLoadsSeen_) {
    sceneLoadsSeen_ = loads;
    if (GameManager::instance && CarManager::instance) Begin();
  }
  // Runs ended above and runs ended by SceneChanging are both written here.
  if (toKeep_) Keep();
}

// Builds the replay in a local and moves it in only after the checks, so a refused run returns
// without touching the recorder's state.
void ReplayRecorder::Begin() {
  Replay replay;
  replay.gameVersion = version_;
  replay.map = StoredValues::CurrentMap();
  replay.stage = StoredValues::CurrentStage();
  replay.car = SnapScrolling::selectedCarID;
  replay.stageRecord = PlayerPrefs::GetString(PrefKeys::kDataStage);
  // The same limit Read sets for the stage record.
  if (replay.stageRecord.size() > 4096) {
    Log::Warning("replay: the stored stage record is too long to record; this run is not recorded");
    return;
  }
  // A key that is not stored leaves the field at its default. The clamp keeps the value within
  // what Read accepts.
  if (PlayerPrefs::HasKey(PrefKeys::kSound)) replay.storedSound = std::clamp(PlayerPrefs::GetFloat(PrefKeys::kSound), 0.0f, 100.0f);
  if (PlayerPrefs::HasKey(PrefKeys::kMusic)) replay.storedMusic = std::clamp(PlayerPrefs::GetFloat(PrefKeys::kMusic), 0.0f, 100.0f);
  replay.startGameTime = Time::GameTime();
  replay.language = snapshot_.language;
  replay.seed = snapshot_.seed;
  replay.randomDraws = snapshot_.draws;
  replay.stepAccumulator = snapshot_.stepAccumulator;
  replay.timeScale = snapshot_.timeScale;
  replay.strength = snapshot_.strength;
  replay.carried = snapshot_.carried;
  if (replay.randomDraws > ReplayFile::kMaxRandomDraws) {
    Log::Warning("replay: the random source has run too long for a replay; this run is not recorded");
    return;
  }
  replay_ = std::move(replay);
  recording_ = true;
  resultSeen_ = false;
  pending_.clear();
  digest_ = {};
  frame_ = 0;
  seconds_ = 0.0;
  lastPose_.reset();
  // Comes last because it looks up the best run by the map and stage in replay_.
  PlaceGhost();
}

void ReplayRecorder::SamplePose() {
  const CarController* car = RaceCar();
  if (!car) return;
  std::vector<ReplayPose>& poses = replay_->poses;
  const Transform& body = car->transform();
  const ReplayPose now{body.position().x, body.position().y, body.rotation()};
  // On the first sample there is no earlier pose, so both ends are the same and the span below is
  // zero.
  if (!lastPose_) lastPose_ = {seconds_, now};
  // A pose falls due between two frames' ends: it is taken between the poses of
  // those two, where its time lies, so the ghost is not a frame ahead or behind.
  // (Before the first frame the car is not yet known: pose 0 is the first frame's.)
  while (poses.size() < ReplayFile::kMaxPoses) {
    // Worked out from the number of poses and not by adding up intervals, so no error builds up. A
    // long frame can owe several poses, hence the loop.
    const double due = static_cast<double>(poses.size()) * replay_->poseInterval;
    if (seconds_ < due) break;
    const double span = seconds_ - lastPose_->first;
    // With a pose due at 0.30 and frames ending at 0.29 and 0.31, t is 0.5 and the pose lies
    // midway. A zero span takes the present pose.
    const float t = span > 0.0 ? static_cast<float>(std::clamp((due - lastPose_->first) / span, 0.0, 1.0)) : 1.0f;
    const ReplayPose& before = lastPose_->second;
    poses.push_back(ReplayFile::Quantized({before.x + (now.x - before.x) * t, before.y + (now.y - before.y) * t,
                                           before.angle + (now.angle - before.angle) * t}));
  }
  lastPose_ = {seconds_, now};
}

void ReplayRecorder::OnButton(Button& button, bool pressed) {
  // Only changes between frames are recorded, since those are what FrameBegins files under the
  // next frame.
  if (!recording_ || inFrame_) return;
  std::vector<std::string>& controls = replay_->controls;
  // Controls are told apart by object name alone, so two buttons of one name share an index.
  const std::string& name = button.gameObject().name;
  std::size_t index = 0;
  while (index < controls.size() && controls[index] != name) ++index;
  if (index == controls.size()) {
    // Beyond these limits Read would refuse the file. The whole run is dropped, because a replay
    // lacking some presses would not repeat it.
    if (controls.size() >= ReplayFile::kMaxControls || name.size() > 64) {
      Log::Warning("replay: too many controls (" + name + "); this run is not recorded");
      recording_ = false;
      replay_.reset();
      return;
    }
    controls.push_back(name);
  }
  if (pending_.size() >= ReplayFile::kMaxTransitionsPerRun) {
    Log::Warning("replay: too many presses before one frame; this run is not recorded");
    recording_ = false;
    replay_.reset();
    return;
  }
  // The index is below kMaxControls, so it fits the byte here and the packed code in the file.
  pending_.push_back({static_cast<std::uint8_t>(index), pressed});
}

void ReplayRecorder::OnEvent(const std::string& kind, const GameEvents::Fields& fields) {
  // Events after the result are left out, so the digest ends with the result itself.
  if (!recording_ || !ReplayEventDigest::Counts(kind) || resultSeen_) return;
  // frame_ counts finished frames, so an event during the first frame carries 0.
  digest_.Add(frame_, kind, fields);
  if (kind != "result") return;
  resultSeen_ = true;
  ReplayOutcome& outcome = replay_->outcome;
  outcome.hasResult = true;
  for (const auto& [name, value] : fields) {
    // A field counts only if it has the expected type; otherwise the outcome keeps its default.
    if (name == "start" && std::holds_alternative<float>(value)) outcome.startX = std::get<float>(value);
    if (name == "end" && std::holds_alternative<float>(value)) outcome.endX = std::get<float>(value);
    // Cut to the 256 bytes Read allows for a title.
    if (name == "title" && std::holds_alternative<std::string>(value)) outcome.title = std::get<std::string>(value).substr(0, 256);
  }
  if (const CarController* car = RaceCar()) outcome.finished = car->isFinish;
  if (GameManager::instance) outcome.racingTime = GameManager::instance->racingTime;
  outcome.kills = Ragdoll::raceKillCount;
  outcome.objects = DestroyObj::countBox;
}

void ReplayRecorder::End(bool withResult) {
  recording_ = false;
  if (!replay_) return;
  // A run that is cut off loses its result flag, which also keeps the library from storing it as
  // best.
  replay_->outcome.hasResult = withResult && replay_->outcome.hasResult;
  replay_->outcome.eventCount = digest_.count();
  replay_->outcome.eventDigest = digest_.value();
  // A run that ended before its first frame holds nothing to play and is dropped.
  if (!replay_->frames.empty()) toKeep_ = std::move(replay_);
  replay_.reset();
}

void ReplayRecorder::Keep() {
  // With an empty folder path nothing is written and the run is let go.
  if (!library_.folder().empty()) lastKept_ = library_.Keep(*toKeep_);
  toKeep_.reset();
}

// Adds the stage's best run to the scene as a ghost, unless the preference is 1 or no playable
// best exists.
void ReplayRecorder::PlaceGhost() {
  if (PlayerPrefs::GetInt(kNoGhostKey) == 1) return;
  std::shared_ptr<const Replay> best = library_.Best(replay_->map, replay_->stage, version_);
  if (!best) return;
  // Stays null if the best run's car is not among the manager's, and the ghost is then created
  // without a model.
  const GameObject* model = nullptr;
  if (CarManager::instance && best->car >= 0 && best->car < static_cast<int>(CarManager::instance->carControllers.size())) {
    if (const CarController* car = CarManager::instance->carControllers[static_cast<std::size_t>(best->car)].get()) {
      model = &car->gameObject();
    }
  }
  Ghost::Create(SceneManager::GetActiveScene(), std::move(best), model);
}
