#pragma once

class DriverValues;

// rating.registered, rating.place, rating.rows, rating.pending.
void AddRatingDriverValues(DriverValues& values);
