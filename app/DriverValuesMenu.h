#pragma once

class DriverValues;

// The menu's values: the selection, the shop flag, the sound switches and the music.
void AddMenuDriverValues(DriverValues& values);
