#pragma once

#include <filesystem>

#include "platform/audio/AudioOptions.h"

class AudioDevice;

// The game's one audio device, for the app: StartAudio once at start-up (after
// the data folder is known), UpdateAudio after every frame, StopAudio before the
// frame loop goes away. Without StartAudio (the headless driver) nothing is
// heard and UpdateAudio does nothing.
void StartAudio(const AudioOptions& options);
// Registers every clip's length from the sound data (empty: the data folder's),
// loads the mix (mix.json beside it) into the AudioMixer, and opens nothing: a run without sound still times its clips, so a voice that
// is laughing reads as busy. StartAudio does this too.
void LoadAudioClipLengths(const std::filesystem::path& clipsFile = {});
// Mirrors the active scene's AudioSources onto the device.
void UpdateAudio();
void StopAudio();
// nullptr before StartAudio and after StopAudio; for the volume settings.
AudioDevice* GameAudioDevice();
