#include "platform/physics/Physics2D.h"

#include <array>
#include <string>

#include "common/Log.h"
#include "platform/scene/FrameLoop.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

// Iteration counts, from bench/physics_step_bench: an 800 kg car on two driven 0.4 m
// wheels with 4 Hz springs, 100 s at up to 17.5 m/s over a hilly 2 km road of 2000
// edges, 0.02 s steps (wall time per step including contact delivery; worst and mean
// distance of a wheel from its suspension axis):
//   velocity/position  4/2: 11.3 us, 75 mm worst, 0.95 mm mean
//                      8/3:  9.9 us, 58 mm worst, 0.85 mm mean
//                     16/6:  9.0 us, 57 mm worst, 0.96 mm mean
// A step costs about 10 us whatever the setting (the times above differ by the
// car's path more than by the solver); 4/2 lets the wheels stray a third further
// at the bumps, and going past 8/3 buys nothing visible.
namespace {

constexpr int kDefaultVelocityIterations = 8;
constexpr int kDefaultPositionIterations = 3;
// Box2D's b2_maxTranslation and b2_maxRotation.
constexpr float kMaxTranslationPerStep = 2.0f;
constexpr float kMaxRotationPerStepDegrees = 90.0f;

struct Settings {
  std::array<std::uint32_t, Physics2D::kLayerCount> ignoredLayers{};
  int velocityIterations = kDefaultVelocityIterations;
  int positionIterations = kDefaultPositionIterations;
};

Settings& settings() {
  static Settings current;
  return current;
}

bool ValidLayer(int layer) { return layer >= 0 && layer < Physics2D::kLayerCount; }

PhysicsWorld* ActiveWorld() { return PhysicsWorld::Find(SceneManager::GetActiveScene()); }

}  // namespace

void Physics2D::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) {
    Log::Error("IgnoreLayerCollision: layers are 0..31, not " + std::to_string(layerA) + " and " +
                 std::to_string(layerB));
    return;
  }
  if (GetIgnoreLayerCollision(layerA, layerB) == ignore) return;
  auto& ignored = settings().ignoredLayers;
  const auto bitA = 1u << static_cast<unsigned>(layerA);
  const auto bitB = 1u << static_cast<unsigned>(layerB);
  if (ignore) {
    ignored[static_cast<std::size_t>(layerA)] |= bitB;
    ignored[static_cast<std::size_t>(layerB)] |= bitA;
  } else {
    ignored[static_cast<std::size_t>(layerA)] &= ~bitB;
    ignored[static_cast<std::size_t>(layerB)] &= ~bitA;
  }
  PhysicsWorld::LayersChanged(layerA, layerB);
}

bool Physics2D::GetIgnoreLayerCollision(int layerA, int layerB) {
  if (!ValidLayer(layerA) || !ValidLayer(layerB)) return false;
  return (settings().ignoredLayers[static_cast<std::size_t>(layerA)] & (1u << static_cast<unsigned>(layerB))) != 0;
}

void Physics2D::ResetLayerCollisions() {
  for (int a = 0; a < kLayerCount; ++a) {
    for (int b = a; b < kLayerCount; ++b) IgnoreLayerCollision(a, b, false);
  }
}

void Physics2D::IgnoreCollision(Collider& a, Collider& b, bool ignore) {
  if (&a == &b || a.IsIgnoring(b) == ignore) return;
  a.SetIgnoring(b, ignore);
  b.SetIgnoring(a, ignore);
  // Their contacts are on both colliders; the one with fewer proxies is cheaper to redo.
  (a.ProxyCount() <= b.ProxyCount() ? a : b).Refilter();
  a.WakeBody();
  b.WakeBody();
}

bool Physics2D::GetIgnoreCollision(const Collider& a, const Collider& b) { return a.IsIgnoring(b); }

int Physics2D::velocityIterations() { return settings().velocityIterations; }
int Physics2D::positionIterations() { return settings().positionIterations; }

void Physics2D::SetIterations(int velocityIterations, int positionIterations) {
  if (velocityIterations < 1 || positionIterations < 1) {
    Log::Error("Physics2D::SetIterations: both counts must be at least 1; keeping " +
                 std::to_string(settings().velocityIterations) + "/" + std::to_string(settings().positionIterations));
    return;
  }
  settings().velocityIterations = velocityIterations;
  settings().positionIterations = positionIterations;
}

float Physics2D::MaxLinearSpeed(float stepSeconds) {
  return stepSeconds > 0.0f ? kMaxTranslationPerStep / stepSeconds : 0.0f;
}

float Physics2D::MaxAngularSpeed(float stepSeconds) {
  return stepSeconds > 0.0f ? kMaxRotationPerStepDegrees / stepSeconds : 0.0f;
}

Collider* Physics2D::OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask, bool includeTriggers) {
  PhysicsWorld* world = ActiveWorld();
  if (!world) return nullptr;
  const auto found = world->OverlapCircleAll(center, radius, layerMask, includeTriggers);
  return found.empty() ? nullptr : found.front();
}

std::optional<RaycastHit2D> Physics2D::Raycast(Vec2 origin, Vec2 direction, float distance, std::uint32_t layerMask,
                                               bool includeTriggers) {
  PhysicsWorld* world = ActiveWorld();
  if (!world) return std::nullopt;
  return world->Raycast(origin, direction, distance, layerMask, includeTriggers);
}
