#include "DriverValuesRating.h"

#include "DriverValues.h"

#include "persistence/PrefKeys.h"
#include "platform/scene/FrameLoop.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/scene/Scene.h"
#include "rating/Championship.h"

void AddRatingDriverValues(DriverValues& values) {
  // 1 once the server has taken the player's profile.
  values.Add("rating.registered", [](std::string&) {
    return PlayerPrefs::GetString(PrefKeys::kProfile) == PrefKeys::kYes ? 1.0 : 0.0;
  });
  // 1 while a rating waits to be sent again.
  values.Add("rating.pending", [](std::string&) { return PlayerPrefs::HasKey(PrefKeys::kPendingRating) ? 1.0 : 0.0; });
  auto client = [](std::string& why) -> Championship* {
    Championship* found = SceneManager::GetActiveScene().FindObjectOfType<Championship>();
    if (!found) why = "there is no championship in scene " + SceneManager::ActiveSceneName();
    return found;
  };
  // The player's place in the last table shown (0: not listed), and the rows it filled.
  values.Add("rating.place", [client](std::string& why) -> std::optional<double> {
    const Championship* found = client(why);
    if (!found) return std::nullopt;
    return static_cast<double>(found->playerPlace());
  });
  values.Add("rating.rows", [client](std::string& why) -> std::optional<double> {
    const Championship* found = client(why);
    if (!found) return std::nullopt;
    return static_cast<double>(found->shownRows());
  });
}
