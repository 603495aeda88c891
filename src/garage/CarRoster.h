#pragma once

#include <array>
#include <cstddef>

#include "persistence/RecordSizes.h"

// What the garage knows about each car that the car's own data files do not say:
// its three bars, where it stands in the carousel and how a player gets it. One row
// per car, index = car id. A new car adds its row here; the build fails until the
// table has exactly RecordSizes::kCars rows.
namespace CarRoster {

enum class Unlock {
  Free,    // usable from the first start
  Ad,      // usable once "SecondCar" is 1 (the rewarded ad of the second-car panel)
  Road,    // usable once the road entry `roadIndex` (a map's last stage) is done
  Points,  // usable once the player has `points` achievement points
  Bought,  // usable once bought with the buy button ("Car<id + 1>" is "yes")
};

struct Car {
  int speed = 0, power = 0, grip = 0;  // lit cells of the garage's three bars, 0..10
  float verticalOffset = 0.0f;         // reference pixels the model stands higher in the carousel
  Unlock unlock = Unlock::Free;
  int roadIndex = -1;                  // Road: the road entry that unlocks it
  int points = 0;                      // Points: the achievement points needed
  int tier = 0;                        // Ad, Road, Points: "IndexCar" written while it is usable
  const char* middle = "";             // Road, Points: the number in the lock reason
};

inline constexpr auto kCars = std::to_array<Car>({
    {3, 2, 4, 0, Unlock::Free},
    {3, 3, 3, 40, Unlock::Ad, -1, 0, 2},
    {4, 4, 5, 50, Unlock::Road, 3, 0, 2, " 1, "},
    {8, 3, 5, 60, Unlock::Road, 6, 0, 3, " 2, "},
    {7, 6, 7, 90, Unlock::Points, -1, 15000, 4, " 15000 "},
    {4, 8, 5, 50, Unlock::Road, 9, 0, 4, " 3, "},
    {5, 8, 4, 130, Unlock::Road, 12, 0, 5, " 4, "},
    {6, 9, 7, 60, Unlock::Points, -1, 18000, 6, " 18000 "},
    {5, 10, 7, 10, Unlock::Road, 13, 0, 7, " 5, "},
    {9, 8, 8, 60, Unlock::Bought},
});
static_assert(kCars.size() == RecordSizes::kCars,
              "CarRoster::kCars needs one row per car: RecordSizes::kCars says how many cars there are");

// The row of car `id`, or nullptr outside 0..kCars-1.
inline const Car* Find(int id) {
  return id >= 0 && id < static_cast<int>(kCars.size()) ? &kCars[static_cast<std::size_t>(id)] : nullptr;
}

}  // namespace CarRoster
