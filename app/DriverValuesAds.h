#pragma once

class DriverValues;

// The ads' values: `ads.isVideo` (the running ad's reward was granted) and
// `ads.secondCar` (the next reward unlocks the second car), as 1 or 0.
void AddAdsDriverValues(DriverValues& values);
