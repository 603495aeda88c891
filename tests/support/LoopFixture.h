#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "ClassWideState.h"
#include "platform/audio/AudioMixer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneCatalog.h"
#include "platform/scene/Time.h"

// A scene catalog whose scenes are filled by test functions.
class FakeCatalog final : public SceneCatalog {
 public:
  struct Entry {
    std::string name;
    std::function<void(Scene&)> fill;
    bool unreadable = false;  // BuildScene fails, as for a broken scene file
  };
  std::vector<Entry> scenes;

  int SceneCount() const override { return static_cast<int>(scenes.size()); }
  std::string SceneName(int index) const override {
    return index >= 0 && index < SceneCount() ? scenes[static_cast<std::size_t>(index)].name : std::string();
  }
  bool BuildScene(Scene& scene) override {
    const auto& entry = scenes[static_cast<std::size_t>(scene.buildIndex())];
    if (entry.fill) entry.fill(scene);
    return !entry.unreadable;
  }
};

// Drives the real frame loop by hand at a fixed frame time.
class LoopFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    ResetClassWideState();
    Time::Reset();
    AudioMixer::Instance().Reset();
    FrameLoop::Get().Reset();
    FrameLoop::Get().SetCatalog(&catalog);
  }
  void TearDown() override {
    FrameLoop::Get().Reset();
    FrameLoop::Get().SetCatalog(nullptr);
    Time::Reset();
    ResetClassWideState();
  }

  Scene& scene() { return FrameLoop::Get().ActiveScene(); }
  void RunFrames(int count) {
    for (int i = 0; i < count; ++i) FrameLoop::Get().RunFrame(kFrame);
  }
  // Loads a scene with the given filler and runs until it has started.
  Scene& Load(std::string name, std::function<void(Scene&)> fill) {
    catalog.scenes.push_back({std::move(name), std::move(fill)});
    FrameLoop::Get().LoadScene(static_cast<int>(catalog.scenes.size()) - 1);
    RunFrames(1);  // the change happens at the end of this frame
    RunFrames(1);  // and the new scene starts in the next
    return scene();
  }

  FakeCatalog catalog;
};
