#pragma once

#include "DriverValues.h"

// Adds what the screen shows: "camera.x", "camera.y", "camera.size" (the scene
// camera the world is drawn through) and "active.<Object>" (1 while that object is
// shown, that is active with all its parents; 0 while it is hidden).
void AddRaceScreenDriverValues(DriverValues& values);
