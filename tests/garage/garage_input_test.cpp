#include <gtest/gtest.h>

#include "GameSession.h"
#include "common/Log.h"
#include "garage/SnapScrolling.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/input/ScrollDrags.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/UiLayout.h"
#include "support/TempDir.h"

namespace {

// The shipped menu as a finger meets it: the showroom drags the carousel, the arrows
// are buttons, and the open upgrade window keeps touches from the carousel behind it.
TEST(GarageInputTest, AFingerDragsTheShowroomAndNotWhatLiesBehindTheUpgradeWindow) {
  Log::SetEchoToStderr(false);
  const TempDir dir("sundown-garage-input");
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  options.language = "en";
  GameSession session(options);
  PlayerPrefs::SetString(PrefKeys::kPP, PrefKeys::kAccept);
  session.Boot();
  for (int frame = 0; frame < 60 * 3 && SceneManager::ActiveSceneName() != "Menu"; ++frame) session.RunFrame(1 / 60.0f);
  ASSERT_EQ(SceneManager::ActiveSceneName(), "Menu");
  for (int frame = 0; frame < 90; ++frame) session.RunFrame(1 / 60.0f);
  const Scene& scene = SceneManager::GetActiveScene();
  const ArtLibrary& art = ArtLibrary::Default();

  const Vec2 car{0.0f, 40.0f};
  EXPECT_EQ(UiLayout::ButtonAt(scene, car, art), nullptr);
  ScrollDrags drags(art);
  ASSERT_TRUE(drags.Down(scene, 1, car));
  drags.Move(1, {-900.0f, 40.0f});
  drags.Up(1);
  for (int frame = 0; frame < 120; ++frame) session.RunFrame(1 / 60.0f);
  EXPECT_EQ(SnapScrolling::selectedCarID, 1);

  Button* arrow = UiLayout::ButtonAt(scene, {395.0f, 62.0f}, art);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->gameObject().name, "SwipeLeft");

  GameObject* window = scene.FindIncludingInactive("UpgradeWin");
  ASSERT_NE(window, nullptr);
  window->SetActive(true);
  session.RunFrame(1 / 60.0f);
  // A point of the window over the showroom, on no button of the window.
  Button* behind = UiLayout::ButtonAt(scene, {-420.0f, -150.0f}, art);
  ASSERT_NE(behind, nullptr);
  EXPECT_EQ(behind->gameObject().name, "UpgradeDim");
}

}  // namespace
