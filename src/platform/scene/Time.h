#pragma once

#include <cstdint>

// The loop's clocks. Game code reads time only from here, never from the OS.
namespace Time {

// Seconds of the current frame, scaled by the time scale. Inside a physics step
// (FixedUpdate and the contacts of that step) it is the fixed step length.
float DeltaTime();
// Seconds of the current frame as the loop ran it, not scaled.
float UnscaledDeltaTime();
// Length of one physics step in seconds.
float FixedDeltaTime();
// Game seconds since the program started (scaled; stands still while paused).
double GameTime();
// Frames run since the program started.
std::uint64_t FrameCount();

// Global time scale: 1 normal, 0 paused (no physics steps, no waits, no delayed calls).
float TimeScale();
void SetTimeScale(float scale);

// Used by the frame loop and by tests that drive it by hand.
void SetFixedDeltaTime(float seconds);
void BeginFrame(float unscaledSeconds);
void EnterFixedStep();
void LeaveFixedStep();
// Back to the program-start state (tests).
void Reset();

}  // namespace Time
