#pragma once

#include "DriverValues.h"

// Adds the sound's values: "sound.<event>" (how often a sound event of the mix
// data has played: "sound.petrol", "sound.landing", "sound.crash", "sound.button",
// "sound.countUp"), "audio.gain.<group>" (the mixer's gain of effects, engine,
// voice, music now), "audio.held" (1 while a pause holds the world's sound) and
// "car.engineLoudness" (the engine's share of its loudness, following the gas).
void AddAudioDriverValues(DriverValues& values);
