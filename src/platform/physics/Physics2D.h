#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "common/Vec2.h"
#include "platform/physics/RaycastHit2D.h"

class Collider;

// Engine-wide physics settings and the queries on the active scene's world.
//
// The layer collision matrix is class-wide, like an engine setting: it outlives
// scene changes and applies to every world. Ignores between two colliders belong
// to those colliders and die with them. Either kind of change re-filters the
// contacts that exist already, so an ignore ends an ongoing contact (with its exit)
// at the next physics step and a re-enable lets the pair touch again.
class Physics2D final {
 public:
  Physics2D() = delete;

  static constexpr int kLayerCount = 32;
  static constexpr std::uint32_t kAllLayers = 0xFFFFFFFFu;

  // Layers are 0..31; a layer out of range is a data error: logged, nothing changes.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);
  // Every layer collides with every layer again (a new session, tests).
  static void ResetLayerCollisions();

  static void IgnoreCollision(Collider& a, Collider& b, bool ignore = true);
  static bool GetIgnoreCollision(const Collider& a, const Collider& b);

  // Solver passes per step. Defaults 8 and 3, chosen with bench/physics_step_bench
  // (the figures are in Physics2D.cpp).
  static int velocityIterations();
  static int positionIterations();
  static void SetIterations(int velocityIterations, int positionIterations);

  // Box2D moves a body at most 2 m and a quarter turn per step, whatever its
  // velocity. These are the speeds that cap amounts to for a step length: at the
  // default 0.02 s, 100 m/s and 4500 degrees per second, so a wheel of radius r
  // rolls at most 78.5 r m/s (31.4 m/s for r = 0.4).
  static float MaxLinearSpeed(float stepSeconds);
  static float MaxAngularSpeed(float stepSeconds);

  // Queries on the active scene's world (nothing is found while it has none). The
  // mask holds one bit per layer; triggers count unless excluded.
  static Collider* OverlapCircle(Vec2 center, float radius, std::uint32_t layerMask = kAllLayers,
                                 bool includeTriggers = true);
  static std::optional<RaycastHit2D> Raycast(Vec2 origin, Vec2 direction, float distance,
                                             std::uint32_t layerMask = kAllLayers, bool includeTriggers = true);
};
