#pragma once

#include "platform/audio/AudioOptions.h"

class AudioDevice;

// The game's one audio device, for the app: StartAudio once at start-up (after
// the data folder is known), UpdateAudio after every frame, StopAudio before the
// frame loop goes away. Without StartAudio (the headless driver) nothing is
// heard and UpdateAudio does nothing; sources still time their clips once the
// clip lengths are registered (StartAudio does that too).
void StartAudio(const AudioOptions& options);
// Mirrors the active scene's AudioSources onto the device.
void UpdateAudio();
void StopAudio();
// nullptr before StartAudio and after StopAudio; for the volume settings.
AudioDevice* GameAudioDevice();
