#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "ClassWideState.h"
#include "GameSession.h"
#include "common/Log.h"
#include "garage/Resources.h"
#include "garage/SnapScrolling.h"
#include "menu/Localization.h"
#include "menu/Menu.h"
#include "menu/Settings.h"
#include "persistence/RecordSizes.h"
#include "persistence/PrefKeys.h"
#include "persistence/SaveLoadManager.h"
#include "platform/animation/Animation.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "support/LogLines.h"
#include "support/TempDir.h"
#include "world/Ragdoll.h"

// The shipped menu scene on a fresh store of its own, entered the way a player
// enters it (from the start scene unless a test prepares the store first).
class MenuRig : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override { ::ResetClassWideState(); }
  void TearDown() override {
    session_.reset();
    ::ResetClassWideState();
  }


  // Opens the store, lets `prepare` write what an earlier session left, then
  // loads the menu and runs until it has started.
  void EnterMenu(const std::function<void()>& prepare = {}) {
    GameOptions options;
    options.storePath = dir_.path() / "prefs.sqlite";
    options.language = "en";
    session_ = std::make_unique<GameSession>(options);
    if (prepare) prepare();
    FrameLoop::Get().LoadScene("Menu");
    RunFrames(2);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Menu");
    ASSERT_TRUE(Menu::instance);
  }
  // The menu again, as after a race: the store and the class-wide state stay.
  void ReenterMenu() {
    FrameLoop::Get().LoadScene("Menu");
    RunFrames(2);
  }

  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::Get().RunFrame(kFrame);
  }
  void RunSeconds(float seconds) { RunFrames(static_cast<int>(seconds / kFrame + 0.5f)); }

  Menu& menu() { return *Menu::instance; }
  // GoogleTest reports the exception as the test's failure.
  GameObject& Object(const std::string& name) {
    GameObject* found = SceneManager::GetActiveScene().FindIncludingInactive(name);
    if (!found) throw std::runtime_error("no object named " + name + " in the menu");
    return *found;
  }
  bool Shown(const std::string& name) { return Object(name).activeInHierarchy(); }
  bool ActiveSelf(const std::string& name) { return Object(name).activeSelf(); }
  Text& Label(const std::string& name) { return *Object(name).GetComponentInChildren<Text>(true); }
  Animation& Clips(const std::string& name) { return *Object(name).GetComponent<Animation>(); }
  Color Tint(const std::string& name) { return Object(name).GetComponent<Image>()->color; }
  // A click as a finger makes it, on a button the player can see.
  void Tap(const std::string& name) {
    ASSERT_TRUE(Shown(name)) << name << " is not shown";
    Button* button = Object(name).GetComponent<Button>();
    ASSERT_NE(button, nullptr) << name;
    ASSERT_TRUE(button->interactable) << name << " is disabled";
    button->Press();
    button->Release();
    RunFrames(1);
  }

  // "DataStage" as a run stores it: stages 0..unlocked-1 playable.
  static void StoreUnlocked(int unlocked) {
    std::string road = "{\"road\":[";
    for (int k = 0; k < RecordSizes::kRoad; ++k) road += std::string(k ? "," : "") + (k < unlocked ? "true" : "false");
    PlayerPrefs::SetString(PrefKeys::kDataStage, road + "]}");
    PlayerPrefs::Save();
  }
  static void AcceptedPolicy() { PlayerPrefs::SetString(PrefKeys::kPP, PrefKeys::kAccept); }

  LogLines log_;
  TempDir dir_{"sundown-menu"};
  std::unique_ptr<GameSession> session_;
};
