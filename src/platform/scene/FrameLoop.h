#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/AsyncOperation.h"

class Scene;
class SceneCatalog;

// The engine's frame loop and scene loader. One per program (Get()).
//
// RunFrame(seconds) runs one frame: Starts; as many fixed physics steps as the
// scaled frame time fills (each: FixedUpdate, the physics step, its contacts);
// Update; delayed calls and timed sequences; LateUpdate; removal of destroyed
// objects; then a requested scene change. A time scale of 0 runs no physics step
// and lets no wait or delayed call advance.
class FrameLoop final {
 public:
  static FrameLoop& Get();

  void SetCatalog(SceneCatalog* catalog) { catalog_ = catalog; }
  SceneCatalog* catalog() const { return catalog_; }

  void RunFrame(float unscaledSeconds);

  // The scene being played. Before the first load it is an empty scene named "".
  Scene& ActiveScene();

  // Scene changes happen at the end of the frame that asked for them: every object
  // of the old scene is destroyed, then the new one is built and awakened; its
  // Starts run at the beginning of the next frame. Unknown index or name: an error
  // line, and nothing changes.
  void LoadScene(int buildIndex);
  void LoadScene(std::string_view name);
  // The operation is done once the new scene is loaded and awakened.
  AsyncOperationPtr LoadSceneAsync(int buildIndex);
  bool IsSceneChangePending() const { return pendingIndex_ >= 0; }
  // Counts completed scene changes, so a watcher can tell a reload of the same scene.
  // A scene whose build failed is not counted (and never starts).
  int sceneLoadCount() const { return sceneLoadCount_; }

  // Called after the old scene is gone and before the new one is built: the place
  // for work that must stay out of frames (the store's checkpoint).
  void AddSceneChangeHook(std::function<void()> hook) { sceneChangeHooks_.push_back(std::move(hook)); }

  // Called at the start of every frame, before anything else: services that finish
  // work on the main thread (HTTP replies, the localization start-up) poll here.
  void AddFrameHook(std::function<void()> hook) { frameHooks_.push_back(std::move(hook)); }

  // How far the frame has got into the next physics step (0..1): the leftover time
  // the steps did not use, over the step length. The window draws bodies this far
  // between their last two poses.
  float stepFraction() const { return stepFraction_; }

  // Game seconds not yet used by a physics step; they carry over into the next frame
  // and scene. A replay stores them at the start of a run and puts them back.
  double stepAccumulator() const { return stepAccumulator_; }
  void SetStepAccumulator(double seconds) { stepAccumulator_ = seconds; }

  // The game asked to end (the exit button). The window or the driver stops the loop.
  void RequestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Back to an empty scene with no pending change and no hooks (a new session, tests).
  void Reset();

 private:
  FrameLoop();
  void PerformSceneChange();

  SceneCatalog* catalog_ = nullptr;
  std::unique_ptr<Scene> scene_;
  double stepAccumulator_ = 0.0;
  int pendingIndex_ = -1;
  int sceneLoadCount_ = 0;
  bool quitRequested_ = false;
  float stepFraction_ = 0.0f;
  AsyncOperationPtr pendingOperation_;
  std::vector<std::function<void()>> sceneChangeHooks_;
  std::vector<std::function<void()>> frameHooks_;
};

// The names game code uses for the scene loader.
namespace SceneManager {
void LoadScene(int buildIndex);
void LoadScene(std::string_view name);
AsyncOperationPtr LoadSceneAsync(int buildIndex);
Scene& GetActiveScene();
int ActiveBuildIndex();
const std::string& ActiveSceneName();
}  // namespace SceneManager
