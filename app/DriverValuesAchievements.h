#pragma once

class DriverValues;

// achiev.points, achiev.timePoints, achiev.parts.
void AddAchievementValues(DriverValues& values);
