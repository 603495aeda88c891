#pragma once

#include "DriverValues.h"

// Adds the garage's values ("garage.car", "garage.accept", "garage.carX",
// "garage.level0".."garage.level7").
void AddGarageDriverValues(DriverValues& values);
