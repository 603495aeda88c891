#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "PixelStats.h"
#include "RaceFixture.h"
#include "platform/render/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/render/ArtLibrary.h"

namespace {

// Every colour a sprite's shapes paint, gradients by their ends and middle, in bytes.
std::vector<PixelStats::Mean> Palette(const ArtLibrary::Sprite& sprite) {
  std::vector<PixelStats::Mean> colours;
  const auto add = [&](Color c) { colours.push_back({c.r * 255.0, c.g * 255.0, c.b * 255.0}); };
  for (const ArtLibrary::Shape& shape : sprite.shapes) {
    add(shape.color);
    if (shape.bottomColor) {
      add(*shape.bottomColor);
      add({(shape.color.r + shape.bottomColor->r) / 2, (shape.color.g + shape.bottomColor->g) / 2,
           (shape.color.b + shape.bottomColor->b) / 2, 1.0f});
    }
  }
  return colours;
}

bool Near(const std::vector<PixelStats::Mean>& palette, const PixelStats::Mean& pixel, double tolerance) {
  for (const PixelStats::Mean& c : palette) {
    if (c.DistanceTo(pixel) <= tolerance) return true;
  }
  return false;
}

// The share of a grid of points over the middle of an object's collider (as it stands
// in the world, turned with its object) whose pixels are colours of its sprite's art:
// the art must cover the body the physics moves, not merely sit near it.
double ShareInArt(const RenderedFrame& frame, const Scene& scene, const GameObject& object, const ArtLibrary& art) {
  const SpriteRenderer* sprite = object.GetComponent<SpriteRenderer>();
  const ArtLibrary::Sprite* look = sprite ? art.FindSprite(sprite->sprite) : nullptr;
  if (!look) return 0.0;
  const Transform& t = object.transform();
  const Vec2 scale = t.lossyScale();
  Vec2 center, size;
  if (const auto* box = object.GetComponent<BoxCollider2D>()) {
    center = t.TransformPoint(box->offset());
    size = {box->size().x * scale.x, box->size().y * scale.y};
  } else if (const auto* circle = object.GetComponent<CircleCollider2D>()) {
    center = t.TransformPoint(circle->offset());
    size = Vec2{2.0f, 2.0f} * circle->radius() * scale.x;
  } else {
    return 0.0;
  }
  const std::vector<PixelStats::Mean> palette = Palette(*look);
  int hits = 0;
  int points = 0;
  for (int i = 0; i < 5; ++i) {
    for (int j = 0; j < 5; ++j) {
      const Vec2 unit{-0.3f + 0.15f * i, -0.3f + 0.15f * j};
      const Vec2 px = OnScreen(scene, center + Rotate({unit.x * size.x, unit.y * size.y}, t.rotation()));
      const auto x = static_cast<int>(std::lround(px.x));
      const auto y = static_cast<int>(std::lround(px.y));
      if (x < 0 || y < 0 || x >= frame.width || y >= frame.height) continue;
      ++points;
      if (Near(palette, PixelStats::MeanOf(frame, x, y, x + 1, y + 1), 30.0)) ++hits;
    }
  }
  return points > 0 ? static_cast<double>(hits) / points : 0.0;
}

// A descendant by a path of child names ("Body/Torso/Head").
Transform* FindPath(Transform& from, const std::string& path) {
  Transform* at = &from;
  std::size_t start = 0;
  while (at && start <= path.size()) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    at = at->Find(path.substr(start, end - start).c_str());
    start = end + 1;
  }
  return at;
}

class WorldArtTest : public RaceFixture {
 protected:
  // The object made from a template in the sky ahead of the car, awake, before any
  // frame moves it.
  GameObject& Place(const std::string& templateName, Vec2 fromCamera) {
    const Vec2 camera = Camera::Main(scene())->transform().position();
    GameObject* made = scene().Instantiate(templateName, camera + fromCamera);
    EXPECT_NE(made, nullptr) << templateName;
    // A zombie's body waits for the activation area; wake it as the area would.
    for (int i = 0; i < made->transform().childCount(); ++i) made->transform().GetChild(i)->gameObject().SetActive(true);
    return *made;
  }
};

TEST_F(WorldArtTest, ZombieBarrelAndBoxShowTheirArtWhereTheyStand) {
  StartRace("en", 30);
  const ArtLibrary& art = ArtLibrary::Default();
  GameObject& box = Place("Box", {-5.0f, 3.0f});
  GameObject& barrel = Place("Barrel", {-2.0f, 3.0f});
  GameObject& zombie = Place("Zombie2", {2.5f, 0.5f});
  const RenderedFrame frame = Render();
  const std::vector<PixelStats::Mean> grey = Palette(art.Fallback());

  std::vector<const GameObject*> objects{&box, &barrel};
  // Every part of the zombie: a limb whose art were off its collider would show sky.
  for (const char* part : {"Body/Torso", "Body/Torso/Head", "Body/Torso/ArmL", "Body/Torso/Pelvis",
                           "Body/Torso/Pelvis/LegL"}) {
    const Transform* found = FindPath(zombie.transform(), part);
    ASSERT_NE(found, nullptr) << part;
    objects.push_back(&found->gameObject());
  }
  for (const GameObject* object : objects) {
    const SpriteRenderer* sprite = object->GetComponent<SpriteRenderer>();
    ASSERT_NE(sprite, nullptr) << object->name;
    SCOPED_TRACE(object->name + " as " + sprite->sprite);
    ASSERT_NE(art.FindSprite(sprite->sprite), nullptr);
    EXPECT_GE(ShareInArt(frame, scene(), *object, art), 0.6);
    const Vec2 at = OnScreen(scene(), sprite->transform().position());
    const auto x = static_cast<int>(at.x);
    const auto y = static_cast<int>(at.y);
    EXPECT_FALSE(Near(grey, PixelStats::MeanOf(frame, x, y, x + 1, y + 1), 12.0));
  }
}

TEST_F(WorldArtTest, ADetachedLimbTakesItsArtWithIt) {
  // Drawn on the part's own transform, a leg that flew off turned is still the leg.
  StartRace("en", 30);
  GameObject& zombie = Place("Zombie4", {2.0f, 0.0f});
  Transform* leg = FindPath(zombie.transform(), "Body/Torso/Pelvis/LegL");
  ASSERT_NE(leg, nullptr);
  const Vec2 camera = Camera::Main(scene())->transform().position();
  leg->SetParent(nullptr, true);
  leg->SetPosition(camera + Vec2{-4.0f, 3.5f});
  leg->SetRotation(70.0f);
  const RenderedFrame frame = Render();
  EXPECT_GE(ShareInArt(frame, scene(), leg->gameObject(), ArtLibrary::Default()), 0.6);
}

TEST_F(WorldArtTest, EveryZombieKindLooksItsOwn) {
  const ArtLibrary& art = ArtLibrary::Default();
  const auto shirt = [&](int kind) {
    const ArtLibrary::Sprite* torso = art.FindSprite("zombie" + std::to_string(kind) + ".torso");
    EXPECT_NE(torso, nullptr) << kind;
    return torso ? torso->shapes.front().color : Color{};
  };
  const auto brightness = [](Color c) { return c.r + c.g + c.b; };
  for (int a = 1; a <= 4; ++a) {
    for (int b = a + 1; b <= 4; ++b) {
      const Color ca = shirt(a), cb = shirt(b);
      EXPECT_GT(std::fabs(ca.r - cb.r) + std::fabs(ca.g - cb.g) + std::fabs(ca.b - cb.b), 0.3f) << a << " " << b;
    }
  }
  for (int kind = 1; kind <= 3; ++kind) EXPECT_LT(brightness(shirt(4)), brightness(shirt(kind))) << kind;
}

}  // namespace
