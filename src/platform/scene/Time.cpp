/*
 * Holds one set of clocks for the whole program, moved on by BeginFrame and read through the
 * getters. Between EnterFixedStep and LeaveFixedStep, DeltaTime gives the fixed length instead of
 * the frame's.
 */
#include "platform/scene/Time.h"

namespace Time {
namespace {
constexpr float kDefaultFixedStep = 0.02f;
float frameDelta = 0.0f;
float unscaledDelta = 0.0f;
float fixedDelta = kDefaultFixedStep;
float timeScale = 1.0f;
double gameTime = 0.0;
std::uint64_t frameCount = 0;
bool inFixedStep = false;
}  // namespace

float DeltaTime() { return inFixedStep ? fixedDelta : frameDelta; }
float UnscaledDeltaTime() { return unscaledDelta; }
float FixedDeltaTime() { return fixedDelta; }
double GameTime() { return gameTime; }
std::uint64_t FrameCount() { return frameCount; }
float TimeScale() { return timeScale; }
// Negative scales become 0, so game time never runs backwards. The current frame's delta is
// already computed, so a change shows from the next BeginFrame.
void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
void SetFixedDeltaTime(float seconds) { fixedDelta = seconds; }

void BeginFrame(float unscaledSeconds) {
  ++frameCount;
  unscaledDelta = unscaledSeconds;
  frameDelta = unscaledSeconds * timeScale;
  gameTime += frameDelta;
}

void EnterFixedStep() { inFixedStep = true; }
void LeaveFixedStep() { inFixedStep = false; }

void Reset() {
  frameDelta = 0.0f;
  unscaledDelta = 0.0f;
  fixedDelta = kDefaultFixedStep;
  timeScale = 1.0f;
  gameTime = 0.0;
  frameCount = 0;
  inFixedStep = false;
}

}  // namespace Time
