#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "support/LogLines.h"
#include "support/LoopFixture.h"

namespace {

int destroyHooks = 0;

// Does what careless game code does as its object goes: spawns debris, into its own
// scene and into whatever scene is active, and adds a component to itself.
class Spawner final : public Component {
 public:
  void OnDisable() override {
    scene().CreateObject("debris.disable");
    gameObject().AddComponent<Plain>();
  }
  void OnDestroy() override {
    ++destroyHooks;
    scene().CreateObject("debris.own");
    SceneManager::GetActiveScene().CreateObject("debris.active");
    gameObject().AddComponent<Plain>();
    EXPECT_EQ(scene().Instantiate("Bomb", {0.0f, 0.0f}), nullptr);
  }

 private:
  class Plain final : public Component {};
};

class SceneUnloadTest : public LoopFixture {
 protected:
  void SetUp() override {
    LoopFixture::SetUp();
    destroyHooks = 0;
  }
};

TEST_F(SceneUnloadTest, HooksCannotCreateObjectsWhileASceneUnloads) {
  LogLines log;
  // Enough objects that any growth of the list being walked would move it.
  constexpr int kSpawners = 40;
  Load("race", [](Scene& s) {
    for (int i = 0; i < kSpawners; ++i) s.CreateObject("spawner" + std::to_string(i)).AddComponent<Spawner>();
  });
  Load("menu", [](Scene& s) { s.CreateObject("title"); });

  EXPECT_EQ(destroyHooks, kSpawners);
  EXPECT_EQ(scene().name(), "menu");
  std::vector<std::string> names;
  for (GameObject* object : scene().Objects()) names.push_back(object->name);
  EXPECT_EQ(names, std::vector<std::string>{"title"});
  // Each refusal says so: three objects a hook asked for, and the template.
  const auto errors = log.At(Log::Level::Error);
  EXPECT_EQ(errors.size(), static_cast<std::size_t>(kSpawners * 4));
  ASSERT_FALSE(errors.empty());
  EXPECT_NE(errors.front().find("debris.disable"), std::string::npos);
  EXPECT_NE(errors.front().find("refused"), std::string::npos);
  EXPECT_FALSE(Scene::IsUnloading());

  // The lock is over: the new scene takes objects again.
  scene().CreateObject("late");
  EXPECT_NE(scene().Find("late"), nullptr);
}

TEST_F(SceneUnloadTest, ObjectsMadeAsAnObjectIsRemovedDuringPlayJoinTheScene) {
  LogLines log;
  Load("race", [](Scene& s) { s.CreateObject("zombie").AddComponent<Spawner>(); });
  GameObject* zombie = scene().Find("zombie");
  ASSERT_NE(zombie, nullptr);
  scene().Destroy(zombie);
  // Instantiate has no builder in this fixture: one error line, not a refusal.
  RunFrames(1);

  EXPECT_EQ(destroyHooks, 1);
  EXPECT_NE(scene().Find("debris.disable"), nullptr);
  EXPECT_NE(scene().Find("debris.own"), nullptr);
  EXPECT_NE(scene().Find("debris.active"), nullptr);
  for (const auto& line : log.At(Log::Level::Error)) EXPECT_EQ(line.find("refused"), std::string::npos) << line;
}

}  // namespace
