#include "platform/scene/FrameLoop.h"

#include <algorithm>
#include <utility>

#include "common/Log.h"
#include "common/Sequence.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/Time.h"

namespace {
// Fixed steps are counted in double; frame times are floats, so a step that is
// due by a rounding hair still runs.
constexpr double kStepEpsilon = 1e-6;
// After a long stall (a debugger, a slow disk) the game slows down rather than
// running hundreds of catch-up steps in one frame.
constexpr double kMaxCatchUpSeconds = 0.25;
}  // namespace

FrameLoop& FrameLoop::Get() {
  static FrameLoop loop;
  return loop;
}

FrameLoop::FrameLoop() : scene_(std::make_unique<Scene>("", -1)) {}

Scene& FrameLoop::ActiveScene() { return *scene_; }

void FrameLoop::Reset() {
  scene_ = std::make_unique<Scene>("", -1);
  stepAccumulator_ = 0.0;
  pendingIndex_ = -1;
  pendingOperation_.reset();
  stepFraction_ = 0.0f;
  sceneChangeHooks_.clear();
  frameHooks_.clear();
  quitRequested_ = false;
}

void FrameLoop::RunFrame(float unscaledSeconds) {
  Time::BeginFrame(unscaledSeconds);
  Sequence::SetCurrentFrame(Time::FrameCount());
  for (std::size_t i = 0; i < frameHooks_.size(); ++i) frameHooks_[i]();
  Scene& scene = *scene_;

  scene.RunStarts();

  const double fixedStep = Time::FixedDeltaTime();
  stepAccumulator_ += Time::DeltaTime();
  if (stepAccumulator_ > kMaxCatchUpSeconds) stepAccumulator_ = kMaxCatchUpSeconds;
  while (fixedStep > 0.0 && stepAccumulator_ + kStepEpsilon >= fixedStep) {
    stepAccumulator_ -= fixedStep;
    Time::EnterFixedStep();
    scene.RunFixedUpdate();
    if (ScenePhysics* physics = scene.physics()) {
      physics->Step(static_cast<float>(fixedStep));
      physics->DeliverContacts(scene);
    }
    Time::LeaveFixedStep();
  }
  stepFraction_ = fixedStep > 0.0 ? static_cast<float>(std::clamp(stepAccumulator_ / fixedStep, 0.0, 1.0)) : 0.0f;

  // Objects made during the steps start before their first Update.
  scene.RunStarts();
  scene.RunUpdate();
  scene.RunTimers(Time::DeltaTime());
  scene.RunLateUpdate();
  scene.FlushDestroyed();

  // Fades and the pause's hold run on real time, so they also move while paused.
  AudioMixer::Instance().Update(unscaledSeconds, Time::TimeScale() == 0.0f);
  if (pendingIndex_ >= 0) PerformSceneChange();
}

void FrameLoop::LoadScene(int buildIndex) {
  if (!catalog_ || catalog_->SceneName(buildIndex).empty()) {
    Log::Error("no scene with build index " + std::to_string(buildIndex));
    return;
  }
  pendingIndex_ = buildIndex;
}

void FrameLoop::LoadScene(std::string_view name) {
  if (catalog_) {
    for (int i = 0; i < catalog_->SceneCount(); ++i) {
      if (catalog_->SceneName(i) == name) {
        LoadScene(i);
        return;
      }
    }
  }
  Log::Error("no scene named \"" + std::string(name) + "\"");
}

AsyncOperationPtr FrameLoop::LoadSceneAsync(int buildIndex) {
  auto operation = std::make_shared<AsyncOperation>();
  LoadScene(buildIndex);
  if (pendingIndex_ == buildIndex) {
    if (pendingOperation_) pendingOperation_->Complete();
    pendingOperation_ = operation;
  } else {
    operation->Complete();  // nothing to wait for: the error line says why
  }
  return operation;
}

void FrameLoop::PerformSceneChange() {
  const int index = pendingIndex_;
  pendingIndex_ = -1;
  // The old scene's OnDestroy hooks may still ask for the active scene: they get the
  // new, still empty one.
  std::unique_ptr<Scene> old = std::exchange(scene_, std::make_unique<Scene>(catalog_->SceneName(index), index));
  old.reset();
  // By index: a hook may add another.
  for (std::size_t i = 0; i < sceneChangeHooks_.size(); ++i) sceneChangeHooks_[i]();
  AudioMixer::Instance().SceneStarted();
  stepAccumulator_ = 0.0;
  scene_->BeginBuild();
  const bool built = catalog_->BuildScene(*scene_);
  scene_->EndBuild();
  if (!built) {
    // The catalog said why; the scene stays empty and unstarted, so no watcher
    // takes it for a loaded scene (the session reports the fatal reason).
    scene_->MarkBuildFailed();
    Log::Error("scene \"" + scene_->name() + "\" could not be built; it does not start");
  } else {
    ++sceneLoadCount_;
  }
  if (auto operation = std::move(pendingOperation_)) operation->Complete();
}

namespace SceneManager {
void LoadScene(int buildIndex) { FrameLoop::Get().LoadScene(buildIndex); }
void LoadScene(std::string_view name) { FrameLoop::Get().LoadScene(name); }
AsyncOperationPtr LoadSceneAsync(int buildIndex) { return FrameLoop::Get().LoadSceneAsync(buildIndex); }
Scene& GetActiveScene() { return FrameLoop::Get().ActiveScene(); }
int ActiveBuildIndex() { return FrameLoop::Get().ActiveScene().buildIndex(); }
const std::string& ActiveSceneName() { return FrameLoop::Get().ActiveScene().name(); }
}  // namespace SceneManager
