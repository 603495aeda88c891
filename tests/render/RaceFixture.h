/*
 * Boots a game session on a temporary store, drives it into a race on Map1 and renders the scene
 * into a frame. StartRace creates the session, so it has to come before RunFrames; TearDown ends
 * the session again.
 */
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "GameSession.h"
#include "common/Log.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/render/Screenshot.h"
#include "support/TempDir.h"
#include "vehicle/CarManager.h"

// Where a world point lands in a 1280 x 720 frame of the scene's camera.
inline Vec2 OnScreen(const Scene& scene, Vec2 world) {
  const Camera* camera = Camera::Main(scene);
  const Vec2 c = camera->transform().position();
  // The orthographic size is half the view's height: a size of 5 gives 720 / 10 = 72 pixels per
  // unit. Screen y grows downwards, so a point one unit above the camera lands at 360 - 72 = 288.
  const float ppm = 720.0f / (2.0f * camera->orthographicSize);
  return {640.0f + (world.x - c.x) * ppm, 360.0f - (world.y - c.y) * ppm};
}

// The first map a few seconds into a race at full gas, in a language of choice.
class RaceFixture : public ::testing::Test {
 protected:
  // At 60 frames a second the default of 120 frames is two seconds at full gas.
  void StartRace(const std::string& language = "en", int frames = 120) {
    Log::SetEchoToStderr(false);
    GameOptions options;
    options.storePath = dir_.path() / "prefs.sqlite";
    options.language = language;
    session_ = std::make_unique<GameSession>(options);
    session_->Boot();
    RunFrames(3);
    FrameLoop::Get().LoadScene("Map1");
    RunFrames(3);
    ASSERT_EQ(SceneManager::ActiveSceneName(), "Map1");
    ASSERT_TRUE(CarManager::instance);
    CarManager::instance->GasDown();
    RunFrames(frames);
  }
  void TearDown() override {
    session_.reset();
    Log::SetEchoToStderr(true);
  }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) session_->RunFrame(1.0f / 60.0f);
  }
  Scene& scene() { return SceneManager::GetActiveScene(); }
  RenderedFrame Render(const RenderOptions& options = {}) {
    std::string error;
    auto frame = RenderSceneOffscreen(scene(), options, &error);
    EXPECT_TRUE(frame) << error;
    return frame ? *frame : RenderedFrame{};
  }

  // Declared before session_ and so destroyed after it, which keeps the store's folder in place
  // while a session exists.
  TempDir dir_{"sundown-render"};
  std::unique_ptr<GameSession> session_;
};
