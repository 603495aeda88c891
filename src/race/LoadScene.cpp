/*
 * Runs scene changes as sequences, so the wait before a load does not block the frame loop.
 * Leaving a race lifts the pause, shows the overlay and loads half a second later; the start scene
 * simply moves on to scene 1.
 */
#include "race/LoadScene.h"

#include "menu/Settings.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameEvents.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "race/GameManager.h"

Instance<LoadScene> LoadScene::instance;

LoadScene::LoadScene() {
  RegisterMethod("GarageLoad", [this] { GarageLoad(); });
  RegisterMethod("NewStartLoad", [this] { NewStartLoad(); });
}

void LoadScene::Awake() { instance.Publish(this); }

void LoadScene::Start() {
  if (SceneManager::ActiveSceneName() == "StartScene") StartSequence(HandOver());
}

Sequence LoadScene::HandOver() {
  co_await WaitSeconds(1.5f);
  SceneManager::LoadScene(1);
}

void LoadScene::GarageLoad() { StartSequence(LeaveRace(1)); }

void LoadScene::NewStartLoad() {
  GameEvents::Emit("newRun", {{"scene", SceneManager::ActiveSceneName()}});
  // The active scene's index is read now, before the wait, and loading it again starts the same
  // map from the beginning.
  StartSequence(LeaveRace(SceneManager::ActiveBuildIndex()));
}

Sequence LoadScene::LeaveRace(int buildIndex) {
  Settings::isFading = true;
  // A paused race: the race manager's next frame restores the time scale, so the
  // wait below can run (waits count game time).
  if (GameManager::instance) GameManager::instance->isPause = false;
  if (transaction) transaction->SetActive(true);
  co_await WaitSeconds(0.5f);
  SceneManager::LoadScene(buildIndex);
}
