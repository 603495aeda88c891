#pragma once

class DriverValues;

// ghost.active, ghost.x, ghost.y, ghost.angle, ghost.seconds: the ghost of the
// stage's best run in the race (active 0 when there is none).
void AddReplayValues(DriverValues& values);
