#include "race/LoadScene.h"

#include "platform/FrameLoop.h"
#include "platform/GameEvents.h"

Instance<LoadScene> LoadScene::instance;

void LoadScene::Awake() { instance.Publish(this); }

void LoadScene::NewStartLoad() {
  GameEvents::Emit("newRun", {{"scene", SceneManager::ActiveSceneName()}});
  SceneManager::LoadScene(SceneManager::ActiveBuildIndex());
}
