// The menu's championship operations: the table window and the profile window.

#include "common/Log.h"
#include "menu/Menu.h"
#include "menu/MenuClips.h"
#include "persistence/PrefKeys.h"
#include "platform/scene/GameObject.h"
#include "platform/store/PlayerPrefs.h"
#include "platform/ui/Image.h"
#include "rating/Championship.h"

// The constructor calls this through RegisterControls, so these names exist together with the rest
// of the menu's controls.
void Menu::RegisterChampionshipControls() {
  RegisterMethod("OpenChamp", [this] { OpenChamp(true); });
  RegisterMethod("CloseChamp", [this] { OpenChamp(false); });
  RegisterMethod("CreateProfile", [this] { CreateProfile(true); });
  RegisterMethod("CloseProfile", [this] { CreateProfile(false); });
}

void Menu::OpenChamp(bool open) {
  // The blockers and side buttons follow the window in both directions, even when the scene has no
  // rating client.
  MoveSideButs(open);
  Championship* client = championship.get();
  if (open) {
    if (PlayerPrefs::GetString(PrefKeys::kProfile) == PrefKeys::kYes) {
      if (client) MenuClips::SetActive(client->playerRatingInfo, true);
    } else {
      if (client) MenuClips::SetActive(client->createInfo, true);
      Log::Info("Create profile");
    }
    MenuClips::Play(*this, champWin, "ShowWin");
    // Loaded for a player without a profile too (the request then sends an empty name).
    if (client) {
      // The lists are emptied before the request so that entries from an earlier opening do not
      // mix with the new ones.
      client->sortCountry.clear();
      client->sortRating.clear();
      client->LoadRating();
    }
    return;
  }
  if (client) {
    client->sortCountry.clear();
    client->sortRating.clear();
  }
  MenuClips::Play(*this, champWin, "HideWin");
}

void Menu::CreateProfile(bool open) {
  MenuClips::SetActive(profileWin, open);
  // Closing needs no more than the deactivation above. When opening, a missing flag parent or
  // client still leaves the window usable, with the pictures the scene gave it.
  if (!open || !flagCountry || !championship) return;
  // Flag button i shows flag i.
  const std::vector<Image*> images = flagCountry->GetComponentsInChildren<Image>(true);
  for (std::size_t i = 0; i < images.size(); ++i) {
    // The image's position in the list is the flag number, so the order of the buttons has to
    // match the client's flags. A null sprite leaves that image unchanged.
    const std::string* sprite = championship->FlagSprite(static_cast<int>(i));
    if (sprite) images[i]->sprite = *sprite;
  }
}
