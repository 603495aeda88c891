#pragma once

// The render room (platform/render): pictures of a scene. SceneRenderer (below), the
// main class, draws what the window shows, on SDL's renderer through ShapeBatch (the
// shared triangles) and UiLayout (where UI elements sit); Screenshot renders
// offscreen, DebugView draws the debug picture, ArtLibrary holds the vector art,
// Camera, SpriteRenderer and ParticleSystem are the components it draws. SDL and
// SDL_image stay in the .cpp files.

#include <memory>

#include "platform/physics/NativeHandle.h"
#include "platform/render/ParticleField.h"
#include "platform/render/TweenClock.h"

class ArtLibrary;
class Scene;

// The window's or the screenshot's SDL renderer, as an opaque token (platform headers
// name no SDL type): wrap an SDL_Renderer* with NativeRenderer::Wrap.
using NativeRenderer = NativeHandle<struct NativeRendererKind>;

struct RenderOptions {
  int width = 1280;   // pixels of the target
  int height = 720;
  // The race's daylight, 1 at the start to 0 when the sun has set: the sky darkens
  // and the world dims with it.
  float daylight = 1.0f;
};

// Draws a scene as the player sees it: the world through the scene's main camera
// (orthographic, the target's aspect), back to front by sorting order — sprites from
// their art, colliders without a sprite as ground, planks, cars and wheels, the
// particles — then the UI of every Canvas on the 1280 x 720 reference scaled to fit.
// The same scene, state and options give the same pixels on the software renderer.
class SceneRenderer final {
 public:
  SceneRenderer(NativeRenderer renderer, const ArtLibrary& art);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // Moves particles on by game seconds (they stand still in a pause) and the UI's
  // tweens by real seconds. Call once per frame, after the frame ran.
  void Advance(const Scene& scene, float gameSeconds, float realSeconds);
  // Draws into the renderer's target; presenting is the caller's.
  void Render(const Scene& scene, const RenderOptions& options);
  // The same with another renderer's particles and tweens (a screenshot of a running game).
  void Render(const Scene& scene, const RenderOptions& options, const ParticleField& particles,
              const TweenClock& tweens);

  ParticleField& particles() { return particles_; }
  TweenClock& tweens() { return tweens_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  ParticleField particles_;
  TweenClock tweens_;
};
