// The garage's named values: the carousel's selected car and content position, and
// the levels of the selected car as the upgrade window last derived them.
#include "DriverValuesGarage.h"

#include <string>

#include "garage/SnapScrolling.h"
#include "garage/Upgrade.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

// The selected car is a static and can be read in any scene; the other values need the carousel or
// the upgrade window to be present.
void AddGarageDriverValues(DriverValues& values) {
  values.Add("garage.car", [](std::string&) { return static_cast<double>(SnapScrolling::selectedCarID); });
  auto carousel = [](std::string& why) -> SnapScrolling* {
    SnapScrolling* found = SnapScrolling::instance.get();
    if (!found) why = "there is no car carousel in scene " + SceneManager::ActiveSceneName();
    return found;
  };
  values.Add("garage.accept", [carousel](std::string& why) -> std::optional<double> {
    SnapScrolling* found = carousel(why);
    if (!found) return std::nullopt;
    return found->acceptCar ? 1.0 : 0.0;
  });
  values.Add("garage.carX", [carousel](std::string& why) -> std::optional<double> {
    SnapScrolling* found = carousel(why);
    if (!found) return std::nullopt;
    return static_cast<double>(found->ContentX());
  });
  // `i` is captured by value, so each reader keeps its own component after the loop ends. The
  // names count from garage.level0 to kComponents - 1.
  for (int i = 0; i < Upgrade::kComponents; ++i) {
    values.Add("garage.level" + std::to_string(i), [i](std::string& why) -> std::optional<double> {
      Upgrade* garage = Upgrade::instance.get();
      if (!garage) {
        why = "there is no upgrade window in scene " + SceneManager::ActiveSceneName();
        return std::nullopt;
      }
      const int car = SnapScrolling::selectedCarID;
      // The selection is checked before it indexes the levels. An index outside 0 to kCars - 1,
      // such as -1, reads as level 0 and not as a failure.
      if (car < 0 || car >= Upgrade::kCars) return 0.0;
      return static_cast<double>(garage->Levels(i)[static_cast<std::size_t>(car)]);
    });
  }
}
