// The map window shows each map as its race shows it: every map card and the big
// picture of the selected map carry the colours of that map's sky, backdrop layers
// and ground, read from the map's own scene and art.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "GameSession.h"
#include "common/Log.h"
#include "persistence/MapRoster.h"
#include "platform/render/ArtLibrary.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/TempDir.h"

namespace {

struct Wanted {
  std::string what;
  Color color;
};

bool SameColour(const Color& a, const Color& b) {
  return std::abs(a.r - b.r) < 2e-3f && std::abs(a.g - b.g) < 2e-3f && std::abs(a.b - b.b) < 2e-3f;
}

// The colours a race of map `map` draws its landscape in: the sky's tint, each
// backdrop layer's own colour, the ground's soil.
std::vector<Wanted> RaceColours(int map) {
  const TempDir dir("sundown-map-looks");
  GameOptions options;
  options.storePath = dir.path() / "prefs.sqlite";
  GameSession session(options);
  session.Boot();
  FrameLoop::Get().LoadScene("Map" + std::to_string(map));
  for (int i = 0; i < 3; ++i) session.RunFrame(1.0f / 60.0f);
  Scene& scene = SceneManager::GetActiveScene();

  const ArtLibrary& art = ArtLibrary::Default();
  std::vector<Wanted> wanted;
  // Each layer is laid three times (left, middle, right): one entry per colour.
  const auto want = [&wanted](std::string what, const Color& color) {
    for (const Wanted& w : wanted) {
      if (SameColour(w.color, color)) return;
    }
    wanted.push_back({std::move(what), color});
  };
  bool ownGround = false;
  for (SpriteRenderer* sprite : scene.FindObjectsOfType<SpriteRenderer>()) {
    const ArtLibrary::Sprite* look = art.FindSprite(sprite->sprite);
    if (!look || look->shapes.empty()) continue;
    const ArtLibrary::Shape& first = look->shapes.front();
    if (sprite->sprite == "background.sky") {
      want("the sky's tint", sprite->color);
    } else if (sprite->sprite.rfind("background.", 0) == 0 && !first.tinted &&
               sprite->sprite.find(".glow") == std::string::npos) {
      want("backdrop " + sprite->sprite, first.color);
    } else if (!ownGround && sprite->sprite.find(".ground.") != std::string::npos) {
      want("the ground's soil", first.color);
      ownGround = true;
    }
  }
  if (!ownGround) {
    const GameObject* road = scene.Find("Road");
    if (road) want("the ground's soil", art.Chain(road->tag).fill);
  }
  return wanted;
}

bool Carries(const ArtLibrary::Sprite& picture, const Color& color) {
  for (const ArtLibrary::Shape& shape : picture.shapes) {
    if (SameColour(shape.color, color) || (shape.bottomColor && SameColour(*shape.bottomColor, color))) return true;
  }
  return false;
}

TEST(MenuMapLooksTest, EveryMapsCardAndPictureCarryItsSkyBackdropsAndGround) {
  Log::SetEchoToStderr(false);
  for (int map = 1; map <= MapRoster::kMaps; ++map) {
    const std::vector<Wanted> wanted = RaceColours(map);
    // A sky, at least two backdrop layers and the ground.
    ASSERT_GE(wanted.size(), 4u) << "map " << map;
    for (const std::string name : {"menu.mapCard", "menu.mapView"}) {
      const ArtLibrary::Sprite* picture = ArtLibrary::Default().FindSprite(name + std::to_string(map));
      ASSERT_NE(picture, nullptr) << name << map;
      for (const Wanted& colour : wanted) {
        EXPECT_TRUE(Carries(*picture, colour.color)) << name << map << " lacks " << colour.what;
      }
    }
  }
  Log::SetEchoToStderr(true);
}

}  // namespace
