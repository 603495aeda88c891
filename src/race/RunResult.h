#pragma once

#include <string>

// What a finished run is worth: the lines of the result window and the money.
// The products are taken as the result window has always taken them: the zombie
// line in double precision, the total in single precision, so the two may differ.
struct RunResult {
  int distanceUnits = 0;   // trunc(d), world units
  int distanceFeet = 0;    // trunc(d) x 7
  int distanceMoney = 0;
  int zombieMoney = 0;     // the zombie line as shown
  int objectsMoney = 0;
  float averageSpeed = 0.0f;  // miles per hour
  std::string speedText;      // at most 4 characters of the average
  int speedMoney = 0;
  int totalMon = 0;
  int bonusMon = 0;
};

struct RunFacts {
  float distance = 0.0f;  // end x minus start x, world units
  int map = 0;            // zero-based
  int kills = 0;
  int objects = 0;
  float racingTime = 0.0f;  // seconds on the stop-watch
  int moneyFactor = 1;      // "X2Money": 1, or 2 after the doubling reward
  char decimalSeparator = '.';  // the player's, in the average speed's text
};

// A run whose stop-watch never started (no control was pressed) has no average
// speed: it reads 0 and pays nothing for speed.
RunResult ComputeRunResult(const RunFacts& facts);
