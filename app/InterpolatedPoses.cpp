#include "InterpolatedPoses.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/physics/Rigidbody2D.h"

namespace {
int Depth(const Transform& transform) {
  int depth = 0;
  for (const Transform* t = transform.parent(); t; t = t->parent()) ++depth;
  return depth;
}

// The shorter way round from one angle to the other, in degrees.
float AngleBetween(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta < -180.0f) delta += 360.0f;
  return delta;
}
}  // namespace

InterpolatedPoses::InterpolatedPoses(const Scene& scene, float fraction) {
  std::vector<Rigidbody2D*> bodies = scene.FindObjectsOfType<Rigidbody2D>();
  bodies.erase(std::remove_if(bodies.begin(), bodies.end(),
                              [](const Rigidbody2D* body) {
                                return body->bodyType() != RigidbodyType2D::Dynamic || !body->simulated();
                              }),
               bodies.end());
  // Parents first: a child's world pose is set after its parent has moved.
  std::stable_sort(bodies.begin(), bodies.end(), [](const Rigidbody2D* a, const Rigidbody2D* b) {
    return Depth(a->transform()) < Depth(b->transform());
  });
  const float t = std::clamp(fraction, 0.0f, 1.0f);
  std::vector<std::pair<Vec2, float>> poses;
  poses.reserve(bodies.size());
  for (Rigidbody2D* body : bodies) {
    const Vec2 now = body->transform().position();
    const float angle = body->transform().rotation();
    const Vec2 before = body->previousPosition();
    const float angleBefore = body->previousRotation();
    poses.emplace_back(before + (now - before) * t, angleBefore + AngleBetween(angleBefore, angle) * t);
  }
  // Every pose is taken before any moves, since moving a parent moves its children.
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    Transform& transform = bodies[i]->transform();
    saved_.push_back({Ref<GameObject>(&transform.gameObject()), transform.localPosition, transform.localRotation});
    transform.SetPosition(poses[i].first);
    transform.SetRotation(poses[i].second);
  }
}

InterpolatedPoses::~InterpolatedPoses() {
  // The local values exactly as they were: the physics sees no teleport.
  for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
    if (!it->object) continue;
    it->object->transform().localPosition = it->localPosition;
    it->object->transform().localRotation = it->localRotation;
  }
}
