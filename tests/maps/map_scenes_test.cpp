/*
 * Checks the map scenes against what a race needs from them. MapScene boots a session on a
 * temporary store, loads one map and runs a few frames; the tests then walk the scene's objects,
 * collect world x positions by component or tag and count those within a stretch of road. Stage
 * ends and stage parents come from GameManager::instance, so it is read only once a MapScene
 * exists. MapSceneTest runs once per map, MapsTest looks at all maps together, and MapRunTest
 * drives a scripted race through HeadlessDriver instead.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameSession.h"
#include "HeadlessDriver.h"
#include "boxes/BoxEffect.h"
#include "common/Log.h"
#include "persistence/MapRoster.h"
#include "platform/data/DataPaths.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Collider.h"
#include "race/CheckPoint.h"
#include "race/CollisionDistance.h"
#include "race/GameManager.h"
#include "support/TempDir.h"
#include "world/DestroyEffectObj.h"
#include "world/DestroySpecificObj.h"
#include "world/Ragdoll.h"

namespace {

struct MapCase {
  int map;  // 1-based, as the menu counts
  int stages;
};

// Every map of the game with the stages the game counts for it: its scene must
// hold exactly those.
std::vector<MapCase> EveryMap() {
  std::vector<MapCase> maps;
  for (int m = 1; m <= MapRoster::kMaps; ++m) maps.push_back(MapCase{m, MapRoster::Stages(m)});
  return maps;
}

// A map scene loaded the way a race loads it, with the objects a player drives past.
class MapScene {
 public:
  // Frames run after Boot and again after LoadScene, so the tests look at a scene that has already
  // been running. Log echo stays off for as long as the object lives.
  explicit MapScene(int map) : dir_("sundown-map" + std::to_string(map)) {
    Log::SetEchoToStderr(false);
    GameOptions options;
    options.storePath = dir_.path() / "prefs.sqlite";
    session_ = std::make_unique<GameSession>(options);
    session_->Boot();
    Run(3);
    FrameLoop::Get().LoadScene("Map" + std::to_string(map));
    Run(3);
  }
  ~MapScene() { Log::SetEchoToStderr(true); }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) session_->RunFrame(1.0f / 60.0f);
  }
  Scene& scene() { return SceneManager::GetActiveScene(); }

  // World x of every object (active or not) that carries a component of type T.
  template <class T, class Keep>
  std::vector<float> XsOf(Keep keep) {
    std::vector<float> xs;
    for (GameObject* object : scene().Objects()) {
      for (T* component : object->template GetComponents<T>()) {
        if (keep(*component)) xs.push_back(object->transform().position().x);
      }
    }
    return xs;
  }
  std::vector<float> XsTagged(const std::string& tag) {
    std::vector<float> xs;
    for (GameObject* object : scene().Objects()) {
      if (object->tag == tag) xs.push_back(object->transform().position().x);
    }
    return xs;
  }

 private:
  // Declared before session_ so that it is destroyed after it: the store's folder must outlive the
  // session that uses it.
  TempDir dir_;
  std::unique_ptr<GameSession> session_;
};

int CountIn(const std::vector<float>& xs, float from, float to) {
  // The range is half-open, so an object exactly on a stage's end counts for the next stage and
  // never for both.
  return static_cast<int>(std::count_if(xs.begin(), xs.end(), [&](float x) { return x >= from && x < to; }));
}

class MapSceneTest : public ::testing::TestWithParam<MapCase> {};

TEST_P(MapSceneTest, LoadsAtItsBuildIndexWithItsManagers) {
  const MapCase c = GetParam();
  MapScene map(c.map);
  ASSERT_EQ(map.scene().name(), "Map" + std::to_string(c.map));
  // Build indices start at 0 and map 1 has index 2, so scenes cannot be reordered freely in the
  // build list.
  EXPECT_EQ(map.scene().buildIndex(), c.map + 1);
  ASSERT_TRUE(GameManager::instance);
  EXPECT_EQ(GameManager::instance->curMap, 0) << "no map chosen: the race reads map 1";
  EXPECT_FALSE(map.XsOf<CollisionDistance>([](const CollisionDistance&) { return true; }).empty());
  EXPECT_FALSE(map.XsOf<CheckPoint>([](const CheckPoint&) { return true; }).empty());
}

TEST_P(MapSceneTest, EveryStageHasItsEndAPetrolCanAndARandomBox) {
  const MapCase c = GetParam();
  MapScene map(c.map);
  ASSERT_TRUE(GameManager::instance);
  const std::vector<Vec2>& ends = GameManager::instance->endPos;
  // The loop below indexes `ends` by stage, so a wrong size has to stop the test here.
  ASSERT_EQ(static_cast<int>(ends.size()), c.stages);
  ASSERT_TRUE(GameManager::instance->stages);
  EXPECT_EQ(static_cast<int>(GameManager::instance->stages->transform().childCount()), c.stages);

  const std::vector<float> randomBoxes = map.XsOf<DestroyEffectObj>([](const DestroyEffectObj&) { return true; });
  float from = 0.0f;
  for (int s = 0; s < c.stages; ++s) {
    const float end = ends[static_cast<std::size_t>(s)].x;
    // With `from` starting at 0, this also forces the ends to be in rising order.
    EXPECT_GT(end, from + 200.0f) << "stage " << s + 1 << " is too short";
    // The cans of the whole map and those of this stage (the other stages' stay off).
    const Transform* stage = GameManager::instance->stages->transform().GetChild(s);
    std::vector<float> petrol;
    for (GameObject* can : map.scene().Objects()) {
      if (can->tag != "Petrol") continue;
      const Transform* owner = can->transform().parent();
      // A can without a parent belongs to every stage. One placed directly under a stage object
      // counts for that stage alone.
      if (!owner || owner == stage) petrol.push_back(can->transform().position().x);
    }
    // Each stage's own stretch of road, from the previous stage's end to its own.
    EXPECT_GE(CountIn(petrol, from, end), 1) << "stage " << s + 1 << " has no petrol can";
    EXPECT_GE(CountIn(randomBoxes, from, end), 1) << "stage " << s + 1 << " has no random box";
    from = end;
  }
}

TEST_P(MapSceneTest, OneRunOfTheLastStageMeetsEveryBossOfTheMap) {
  const MapCase c = GetParam();
  MapScene map(c.map);
  ASSERT_TRUE(GameManager::instance);
  const float lastEnd = GameManager::instance->endPos.back().x;
  const std::vector<float> bosses = map.XsOf<Ragdoll>([](const Ragdoll& r) { return r.id == 4; });
  // Bosses are the ragdolls with id 4. The whole road up to the last end counts, because a run of
  // the last stage passes the earlier stretches too; totalBosses is indexed from 0, hence map - 1.
  EXPECT_GE(CountIn(bosses, 0.0f, lastEnd), Ragdoll::totalBosses[static_cast<std::size_t>(c.map - 1)]);
}

TEST_P(MapSceneTest, OnlyTheLastStageOfTheGameHasTheEndTrigger) {
  const MapCase c = GetParam();
  MapScene map(c.map);
  std::vector<GameObject*> ends;
  for (GameObject* object : map.scene().Objects()) {
    if (object->tag == "TheEnd") ends.push_back(object);
  }
  if (c.map != MapRoster::kMaps) {
    EXPECT_TRUE(ends.empty());
    return;
  }
  ASSERT_EQ(ends.size(), 1u);
  ASSERT_TRUE(GameManager::instance && GameManager::instance->stages);
  // The trigger must sit directly under the last stage's object, which ties it to that stage.
  EXPECT_EQ(ends[0]->transform().parent(), GameManager::instance->stages->transform().GetChild(c.stages - 1));
}

// A ravine's restart trigger is only reachable where the bridge above it has a hole
// a car can drop through.
TEST_P(MapSceneTest, EveryBridgeHasAHoleOverItsFallTrigger) {
  const MapCase c = GetParam();
  MapScene map(c.map);
  std::vector<std::pair<float, float>> deck;
  std::vector<std::pair<float, float>> falls;
  for (GameObject* object : map.scene().Objects()) {
    if (object->tag != "Overpass" && object->tag != "BridgeFall") continue;
    for (Collider* collider : object->GetComponents<Collider>()) {
      // The bounds start inverted so that the first point sets both of them.
      float low = 1e9f, high = -1e9f;
      for (const ColliderShape& shape : collider->WorldShapes()) {
        for (Vec2 p : shape.points) low = std::min(low, p.x), high = std::max(high, p.x);
      }
      (object->tag == "Overpass" ? deck : falls).emplace_back(low, high);
    }
  }
  ASSERT_FALSE(falls.empty()) << "every map has a ravine with a bridge";
  for (const auto& [fallLow, fallHigh] : falls) {
    // The widest stretch over the trigger that no plank or ledge covers.
    std::vector<std::pair<float, float>> over;
    for (const auto& piece : deck) {
      // Strict comparisons leave out pieces that merely touch the trigger's edge.
      if (piece.second > fallLow && piece.first < fallHigh) over.push_back(piece);
    }
    // The sweep below needs the pieces ordered by their left edge. For a trigger 10..20 under
    // pieces 8..12 and 15..25, `reached` goes from 10 to 12, the second piece leaves a gap of 15 -
    // 12 = 3, and the tail 20 - 25 adds nothing. The widest hole is 3, which passes.
    std::sort(over.begin(), over.end());
    float widest = 0.0f, reached = fallLow;
    for (const auto& [low, high] : over) {
      widest = std::max(widest, low - reached);
      // Taking the maximum keeps a short piece lying within a longer one from moving `reached`
      // back and inventing a hole.
      reached = std::max(reached, high);
    }
    // Covers the stretch after the last piece, or the trigger's whole width when no piece lies
    // over it.
    widest = std::max(widest, fallHigh - reached);
    EXPECT_GT(widest, 2.0f) << "the bridge over the trigger at " << fallLow << ".." << fallHigh << " has no hole";
  }
}

INSTANTIATE_TEST_SUITE_P(Maps, MapSceneTest,
                         ::testing::ValuesIn(EveryMap()),
                         [](const auto& info) { return "Map" + std::to_string(info.param.map); });

// The boxes of all maps together hand out every box effect the game has.
TEST(MapsTest, TheBoxesOfAllMapsGrantEveryEffect) {
  std::set<std::string> granted;
  for (int m = 1; m <= MapRoster::kMaps; ++m) {
    MapScene map(m);
    // Used as a visitor: the lambda collects names and returns false, so the list of positions
    // stays empty and is ignored.
    map.XsOf<DestroyEffectObj>([&](const DestroyEffectObj& box) {
      for (const auto& effect : box.boxEffects) {
        if (effect) granted.insert(effect->name);
      }
      return false;
    });
    map.XsOf<DestroySpecificObj>([&](const DestroySpecificObj& box) {
      if (box.boxEffect) granted.insert(box.boxEffect->name);
      return false;
    });
  }
  std::set<std::string> assets;
  for (const auto& entry : std::filesystem::directory_iterator(DataDirectory() / "effects")) {
    // Effects are matched by file stem, so an effect's name must equal its file name without
    // ".json".
    if (entry.path().extension() == ".json") assets.insert(entry.path().stem().string());
  }
  // Guards against an empty or partial listing, with which the loop below would pass without
  // proving much. Adding an effect file means raising this number.
  ASSERT_EQ(assets.size(), 17u);
  for (const std::string& effect : assets) EXPECT_TRUE(granted.count(effect)) << effect << " is in no box";
}

// Somewhere one run passes seven barrels, and somewhere one run meets 75 zombies.
TEST(MapsTest, RunsExistForTheBarrelAndKillAchievements) {
  int mostBarrels = 0;
  int mostZombies = 0;
  for (int m = 1; m <= MapRoster::kMaps; ++m) {
    MapScene map(m);
    ASSERT_TRUE(GameManager::instance);
    const float lastEnd = GameManager::instance->endPos.back().x;
    // The best single map counts, not the sum over maps, because one run stays on one map.
    mostBarrels = std::max(mostBarrels, CountIn(map.XsTagged("Barrel"), 0.0f, lastEnd));
    mostZombies = std::max(mostZombies, CountIn(map.XsTagged("Zombie"), 0.0f, lastEnd));
  }
  EXPECT_GE(mostBarrels, 7);
  EXPECT_GE(mostZombies, 75);
}

// Through the race controls the autopilot drives each map's first stage to a result.
class MapRunTest : public ::testing::TestWithParam<int> {};

TEST_P(MapRunTest, AnAutopilotRunOfTheFirstStageEndsInAResult) {
  const int m = GetParam();
  Log::SetEchoToStderr(false);
  const TempDir dir("sundown-maprun" + std::to_string(m));
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  GameSession session(options);
  std::ostringstream events;
  std::ostringstream errors;
  // The stored map number counts from 1 and race.curMap from 0, so for map 2 the script stores 2
  // and expects 1. The preferences have to be set before the scene line, since the race reads its
  // map from them.
  std::istringstream script("set pref int CurrentMap " + std::to_string(m) +
                            "\nset pref int CurrentStage 1\nscene Map" + std::to_string(m) +
                            "\nexpect value race.curMap == " + std::to_string(m - 1) +
                            "\nautopilot on\nuntil event result 400\nexpect value race.isRace == 0\n");
  HeadlessDriver driver(session, events, errors, "map.txt");
  EXPECT_EQ(driver.Run(script), 0) << errors.str();
  EXPECT_NE(events.str().find("\"event\":\"result\",\"start\":0.0"), std::string::npos) << events.str();
  Log::SetEchoToStderr(true);
}

// Range leaves out its upper bound, so the + 1 brings in the last map.
INSTANTIATE_TEST_SUITE_P(Maps, MapRunTest, ::testing::Range(1, MapRoster::kMaps + 1),
                         [](const auto& info) { return "Map" + std::to_string(info.param); });

}  // namespace
