/*
 * Shows a recorded run as a tinted car made of sprites. Create builds a root object with a body
 * and wheels beneath it and attaches the component to the root. From then on Update adds the
 * frame's time to the clock, and Follow moves the root to the replay's pose at that moment, so the
 * parts need no movement of their own.
 */
#include "replay/Ghost.h"

#include <algorithm>
#include <limits>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Time.h"
#include "platform/scene/Transform.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"

namespace {

constexpr Color kGhostColor{0.78f, 0.9f, 1.0f, Ghost::kAlpha};
// Behind the player's car and its wheels, above the road's props.
constexpr int kGhostOrder = 2;
// A body like the smallest model's, for a scene without the model.
constexpr Vec2 kPlainBody{3.0f, 0.7f};

}  // namespace

void Ghost::Start() { Follow(); }

void Ghost::Update() {
  seconds += Time::DeltaTime();
  Follow();
}

void Ghost::Follow() {
  // PoseAt answers an empty list with a zero pose, which would throw the ghost to the world's
  // origin; returning leaves it where it is.
  if (!replay || replay->poses.empty()) return;
  const ReplayPose pose = replay->PoseAt(seconds);
  transform().SetPosition({pose.x, pose.y});
  transform().SetRotation(pose.angle);
}

GameObject& Ghost::Create(Scene& scene, std::shared_ptr<const Replay> replay, const GameObject* model) {
  GameObject& root = scene.CreateObject("Ghost");
  GameObject& body = scene.CreateObject("GhostBody", &root);
  auto& bodySprite = body.AddComponent<SpriteRenderer>();
  bodySprite.sprite = "ghost.body";
  bodySprite.color = kGhostColor;
  bodySprite.sortingOrder = kGhostOrder;
  bodySprite.size = kPlainBody;

  if (model) {
    // The body's outline bounds give the sprite's box; the wheels sit where the
    // model's wheels sit at rest.
    if (const auto* polygon = model->GetComponent<PolygonCollider2D>(); polygon && !polygon->points().empty()) {
      Vec2 low{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
      // The corners start reversed, so the first point replaces both.
      Vec2 high{-low.x, -low.y};
      for (const Vec2 p : polygon->points()) {
        low = {std::min(low.x, p.x), std::min(low.y, p.y)};
        high = {std::max(high.x, p.x), std::max(high.y, p.y)};
      }
      bodySprite.size = {high.x - low.x, high.y - low.y};
      // The outline need not be centred on its object: x from -1 to 3 gives a width of 4 and a
      // centre at 1, and the sprite is shifted by that much.
      body.transform().localPosition = polygon->offset() + Vec2{(low.x + high.x) * 0.5f, (low.y + high.y) * 0.5f};
    }
    for (int i = 0; i < model->transform().childCount(); ++i) {
      const GameObject& part = model->transform().GetChild(i)->gameObject();
      const auto* wheel = part.GetComponent<CircleCollider2D>();
      // A direct child counts as a wheel only if it carries a circle collider.
      if (!wheel) continue;
      GameObject& ghostWheel = scene.CreateObject("GhostWheel", &root);
      ghostWheel.transform().localPosition = part.transform().localPosition + wheel->offset();
      auto& sprite = ghostWheel.AddComponent<SpriteRenderer>();
      sprite.sprite = "ghost.wheel";
      sprite.color = kGhostColor;
      sprite.sortingOrder = kGhostOrder;
      // The size is the full width, so a radius of 0.4 gives 0.8.
      sprite.size = {2.0f * wheel->radius(), 2.0f * wheel->radius()};
    }
  }
  auto& ghost = root.AddComponent<Ghost>();
  ghost.replay = std::move(replay);
  // Puts the ghost on the first pose at once, without waiting for Start.
  ghost.Follow();
  return root;
}
